#include "MapInput.h"

#include "Arguments.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "FileReader.h"
#include "MapFile.h"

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
        return ParseBenchmarkMap(ReadRegularFile(Path, MaxBenchmarkFileBytes));
    } catch (const EInOutError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    } catch (const EFormatError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    }
}
