#include "MapInput.h"

#include "Arguments.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "MapFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string MissingPoints(TGridPoint Start, TGridPoint Finish) {
    const bool NoStart = PointsEqual(Start, NoPoint), NoFinish = PointsEqual(Finish, NoPoint);
    if (!NoStart && !NoFinish)
        return std::string();
    return std::string("the map has no ") +
           (NoStart && NoFinish ? "start and no finish cell"
            : NoStart           ? "start cell"
                                : "finish cell") +
           "; place them or give --start X,Y and --finish X,Y";
}

void LoadPlacedMap(const std::string& Path, std::optional<TGridPoint> WantStart,
                   std::optional<TGridPoint> WantFinish, TMap& Map, TGridPoint& Start,
                   TGridPoint& Finish) {
    try {
        LoadMapFile(Path, Map, Start, Finish);
    } catch (const EInOutError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    }
    if (WantStart)
        Start = *WantStart;
    if (WantFinish)
        Finish = *WantFinish;
    const std::string Missing = MissingPoints(Start, Finish);
    if (!Missing.empty())
        throw ECommandError{FileMessage(Path, Missing)};
}

namespace {

class TFd {
public:
    explicit TFd(int Fd) : Fd(Fd) {}
    ~TFd() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Fd;
};

} // namespace

std::string ReadTextFile(const std::string& Path, std::size_t Limit) {
    // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
    TFd File(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (File.Fd < 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Open);
    struct stat St {};
    if (::fstat(File.Fd, &St) != 0)
        throw ErrorFromErrno(errno, Path, TFileStage::Read);
    if (!S_ISREG(St.st_mode))
        throw EInOutError(5, "not a regular file", TFileStage::Open);
    if (static_cast<unsigned long long>(St.st_size) > Limit)
        throw EInOutError(0, "larger than " + std::to_string(Limit) + " bytes", TFileStage::Read);
    std::string Text(static_cast<std::size_t>(St.st_size), '\0');
    std::size_t Done = 0;
    for (;;) {
        if (Done == Text.size()) {
            // The file may have grown since fstat: read on until its end.
            if (Text.size() > Limit)
                throw EInOutError(0, "larger than " + std::to_string(Limit) + " bytes",
                                  TFileStage::Read);
            Text.resize(Text.size() + 4096);
        }
        const ssize_t N = ::read(File.Fd, Text.data() + Done, Text.size() - Done);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            throw ErrorFromErrno(errno, Path, TFileStage::Read);
        if (N == 0)
            break;
        Done += static_cast<std::size_t>(N);
    }
    Text.resize(Done);
    return Text;
}

void SaveMap(const std::string& Path, TMap& Map) {
    try {
        SaveMapFile(Path, Map);
    } catch (const EInOutError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    }
}

TGridPoint ParseCorner(const std::string& Option, const std::string& Text) {
    return ParseCoordinates(Option, Text, MaxBenchmarkSide);
}

TBenchmarkMap ReadBenchmarkMap(const std::string& Path) {
    try {
        return ParseBenchmarkMap(ReadTextFile(Path, MaxBenchmarkFileBytes));
    } catch (const EInOutError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    } catch (const EFormatError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    }
}
