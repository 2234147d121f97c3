// SPDX-License-Identifier: MIT
// A real folder under the system's temporary folder, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

class TTempDir {
public:
    TTempDir() {
        std::string Pattern =
            (std::filesystem::temp_directory_path() / "astar-test-XXXXXX").string();
        if (!mkdtemp(Pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        Path_ = Pattern;
    }
    ~TTempDir() {
        std::error_code Ignored;
        std::filesystem::permissions(Path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, Ignored);
        std::filesystem::remove_all(Path_, Ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Path_; }
    std::string File(const std::string& Name) const { return (Path_ / Name).string(); }

    // Names in the folder, for checking that nothing was left behind.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(Path_),
                                                      std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path Path_;
};

inline void WriteBytes(const std::string& Path, std::string_view Bytes) {
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string ReadBytes(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// A character device at Path with the numbers of Model (say /dev/null), for
// saves and loads that must leave devices alone. An empty text when it was
// made, else why not (mknod needs the right to make device nodes).
inline std::string MakeDeviceLike(const std::string& Path, const char* Model) {
    struct stat Dev {};
    if (stat(Model, &Dev) != 0)
        return std::string("no ") + Model;
    if (mknod(Path.c_str(), S_IFCHR | 0666, Dev.st_rdev) != 0)
        return std::string("cannot make a device node here: ") + std::strerror(errno);
    return {};
}
