// SPDX-License-Identifier: MIT
// Arbitrary bytes as a map file on disk: written through the program's own
// writer, read back through LoadMapFile. The load must agree with decoding the
// same bytes in memory (the same map, or the same refusal and an untouched
// grid), and saving what was loaded must give the file's bytes again with the
// search marks as mkNone.
#include "FileError.h"
#include "MapFile.h"
#include "SafeFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace {

void Check(bool Holds) {
    if (!Holds)
        std::abort();
}

std::string Folder;

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

struct TGrid {
    std::unique_ptr<TMap> Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    TGrid() {
        InitMap(Map, Start, Finish);
        Map[7][7].G = 2.5; // a load replaces Terrain, Mark and Cost only
    }
};

bool SameGrid(const TGrid& A, const TGrid& B) {
    for (int X = 0; X <= MapSize + 1; ++X)
        for (int Y = 0; Y <= MapSize + 1; ++Y) {
            const TCell& P = A.Map[X][Y];
            const TCell& Q = B.Map[X][Y];
            if (P.Terrain != Q.Terrain || P.Mark != Q.Mark || P.Cost != Q.Cost || P.G != Q.G)
                return false;
        }
    return PointsEqual(A.Start, B.Start) && PointsEqual(A.Finish, B.Finish);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string Pattern = "/tmp/fuzz-map-file-XXXXXX";
    if (!mkdtemp(Pattern.data()))
        std::abort();
    Folder = Pattern;
    std::atexit([] {
        std::remove((Folder + "/input.map").c_str());
        std::remove((Folder + "/saved.map").c_str());
        std::remove(Folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    const std::string Path = Folder + "/input.map";
    WriteFileSafely(Path, Bytes);
    Check(ReadFile(Path) == Bytes);

    TGrid Loaded, Decoded;
    const TGrid Untouched;
    std::string LoadError, DecodeError;
    try {
        LoadMapFile(Path, Loaded.Map, Loaded.Start, Loaded.Finish);
    } catch (const EInOutError& E) {
        LoadError = E.what();
    }
    try {
        DecodeMap(Bytes, Decoded.Map, Decoded.Start, Decoded.Finish, Path);
    } catch (const EInOutError& E) {
        DecodeError = E.what();
    }
    Check(LoadError == DecodeError);
    Check(SameGrid(Loaded, Decoded));
    if (!LoadError.empty()) {
        Check(SameGrid(Loaded, Untouched));
        return 0;
    }

    const std::string Saved = Folder + "/saved.map";
    SaveMapFile(Saved, Loaded.Map);
    std::string Expected(Bytes.substr(0, MapFileSize));
    for (std::size_t At = 1; At < Expected.size(); At += 2)
        if (IsSearchMark(static_cast<std::uint8_t>(Expected[At])))
            Expected[At] = static_cast<char>(mkNone);
    Check(ReadFile(Saved) == Expected);
    return 0;
}
