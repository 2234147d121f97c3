#include "SafeFile.h"

#include "FileError.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& Path) {
    const std::string::size_type Slash = Path.find_last_of('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

std::string NameOf(const std::string& Path) {
    const std::string::size_type Slash = Path.find_last_of('/');
    return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The file a chain of symbolic links ends at, which may not exist yet.
std::string ResolveLinks(const std::string& Path) {
    std::string Target = Path;
    for (int Hop = 0; Hop < 40; ++Hop) {
        struct stat St {};
        if (lstat(Target.c_str(), &St) != 0 || !S_ISLNK(St.st_mode))
            return Target;
        char Buffer[PATH_MAX];
        const ssize_t N = readlink(Target.c_str(), Buffer, sizeof Buffer - 1);
        if (N < 0)
            return Target;
        const std::string Link(Buffer, static_cast<std::size_t>(N));
        Target = (!Link.empty() && Link[0] == '/') ? Link : FolderOf(Target) + "/" + Link;
    }
    return Target;
}

class TTempFile {
public:
    explicit TTempFile(const std::string& Target) {
        const std::string Folder = FolderOf(Target);
        const std::string Name = NameOf(Target);
        std::random_device Seed;
        std::mt19937 Random(Seed());
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            char Suffix[32];
            std::snprintf(Suffix, sizeof Suffix, ".%08x.tmp", static_cast<unsigned>(Random()));
            Path = Folder + "/." + Name + Suffix;
            Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (Fd >= 0)
                return;
            if (errno != EEXIST)
                break;
        }
        const int Error = errno;
        Path.clear();
        throw ErrorFromErrno(Error, Target, TFileStage::Open);
    }
    ~TTempFile() {
        if (Fd >= 0)
            close(Fd);
        if (!Path.empty())
            unlink(Path.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    void CloseChecked(const std::string& Target) {
        const int Result = close(Fd);
        Fd = -1;
        if (Result != 0)
            throw ErrorFromErrno(errno, Target, TFileStage::Close);
    }
    void Keep() { Path.clear(); } // renamed into place: nothing left to remove

    int Fd = -1;
    std::string Path;
};

void WriteAll(int Fd, std::string_view Bytes, const std::string& Target) {
    std::size_t Done = 0;
    while (Done < Bytes.size()) {
        const ssize_t N = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            throw ErrorFromErrno(errno, Target, TFileStage::Write);
        }
        if (N == 0)
            throw EInOutError(DiskFull, InOutErrorText(DiskFull), TFileStage::Write);
        Done += static_cast<std::size_t>(N);
    }
}

void SyncFolder(const std::string& Folder) {
    const int Fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd >= 0) {
        fsync(Fd); // the rename is done; a folder that cannot be synced loses nothing
        close(Fd);
    }
}

} // namespace

void WriteFileSafely(const std::string& Path, std::string_view Bytes) {
    const std::string Target = ResolveLinks(Path);

    struct stat Old {};
    const bool Exists = stat(Target.c_str(), &Old) == 0;
    if (Exists && S_ISDIR(Old.st_mode))
        throw EInOutError(5, InOutErrorText(5), TFileStage::Open);

    TTempFile Temp(Target);
    WriteAll(Temp.Fd, Bytes, Target);
    if (Exists && fchmod(Temp.Fd, Old.st_mode & 07777) != 0)
        throw ErrorFromErrno(errno, Target, TFileStage::Write);
    if (fsync(Temp.Fd) != 0)
        throw ErrorFromErrno(errno, Target, TFileStage::Write);
    Temp.CloseChecked(Target);
    if (rename(Temp.Path.c_str(), Target.c_str()) != 0)
        throw ErrorFromErrno(errno, Target, TFileStage::Write);
    Temp.Keep();
    SyncFolder(FolderOf(Target));
}
