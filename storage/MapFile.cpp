#include "MapFile.h"

#include "FileError.h"
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int BadMapByte = 102;

[[noreturn]] void RefuseByte(const std::string& Path, std::size_t Offset, unsigned Value,
                             const char* What) {
    std::string Text = "Invalid map file";
    if (!Path.empty())
        Text += " " + Path;
    Text += ": byte " + std::to_string(Value) + " at offset " + std::to_string(Offset) +
            " is not a " + What + " code";
    throw EInOutError(BadMapByte, Text, TFileStage::Read);
}

// A FIFO would block the open until some writer came, and a device may never
// end: only a regular file is opened for reading. The check is made again on
// the open descriptor, as the name may have been replaced in between.
class TReadFd {
public:
    explicit TReadFd(const std::string& Path) {
        struct stat St {};
        if (stat(Path.c_str(), &St) == 0 && !S_ISREG(St.st_mode))
            throw NotARegularFile(Path, St, TFileStage::Open);
        Fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (Fd < 0)
            throw ErrorFromErrno(errno, Path, TFileStage::Open);
        if (fstat(Fd, &St) != 0) {
            const int Error = errno;
            close(Fd);
            throw ErrorFromErrno(Error, Path, TFileStage::Open);
        }
        if (!S_ISREG(St.st_mode)) {
            close(Fd);
            throw NotARegularFile(Path, St, TFileStage::Open);
        }
    }
    ~TReadFd() {
        if (Fd >= 0)
            close(Fd);
    }
    TReadFd(const TReadFd&) = delete;
    TReadFd& operator=(const TReadFd&) = delete;
    int Fd = -1;
};

} // namespace

TMapBytes EncodeMap(const TMap& Map) {
    TMapBytes Bytes{};
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            Bytes[CellOffset(X, Y)] = Map[X][Y].Terrain;
            Bytes[CellOffset(X, Y) + 1] = Map[X][Y].Mark;
        }
    return Bytes;
}

void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               const std::string& Path) {
    if (Bytes.size() < MapFileSize)
        throw EInOutError(ReadBeyondEndOfFile, InOutErrorText(ReadBeyondEndOfFile),
                          TFileStage::Read);
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::size_t At = CellOffset(X, Y);
            const auto Terrain = static_cast<unsigned char>(Bytes[At]);
            const auto Mark = static_cast<unsigned char>(Bytes[At + 1]);
            if (Terrain > LastTerrain)
                RefuseByte(Path, At, Terrain, "terrain");
            if (Mark == 0 || Mark > LastMark)
                RefuseByte(Path, At + 1, Mark, "mark");
            // Later cells win, as they would reading the file in order.
            if (Mark == mkStart)
                Start = {X, Y};
            else if (Mark == mkFinish)
                Finish = {X, Y};
        }
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::size_t At = CellOffset(X, Y);
            TCell& C = Map[X][Y];
            SetTerrain(C, static_cast<std::uint8_t>(Bytes[At]));
            C.Mark = static_cast<unsigned char>(Bytes[At + 1]);
        }
    StartPoint = Start;
    FinishPoint = Finish;
}

void SaveMapFile(const std::string& Path, const TMap& Map) {
    TMapBytes Bytes = EncodeMap(Map);
    for (std::size_t At = 1; At < Bytes.size(); At += 2)
        if (IsSearchMark(Bytes[At]))
            Bytes[At] = mkNone;
    WriteFileSafely(Path,
                    std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

void LoadMapFile(const std::string& Path, TMap& Map, TGridPoint& StartPoint,
                 TGridPoint& FinishPoint) {
    std::string Bytes(MapFileSize, '\0');
    std::size_t Done = 0;
    {
        TReadFd File(Path);
        while (Done < MapFileSize) {
            const ssize_t N = read(File.Fd, Bytes.data() + Done, MapFileSize - Done);
            if (N < 0) {
                if (errno == EINTR)
                    continue;
                throw ErrorFromErrno(errno, Path, TFileStage::Read);
            }
            if (N == 0)
                break;
            Done += static_cast<std::size_t>(N);
        }
    }
    Bytes.resize(Done);
    DecodeMap(Bytes, Map, StartPoint, FinishPoint, Path);
}
