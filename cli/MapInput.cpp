// SPDX-License-Identifier: MIT
#include "MapInput.h"

#include "Arguments.h"
#include "BenchmarkMap.h"
#include "Command.h"
#include "FileError.h"
#include "FileReader.h"
#include "MapFile.h"
#include "Output.h"
#include "SafeFile.h"

#include <cerrno>
#include <unistd.h>

// Brings maps and their start and finish into memory from a file or standard input, and sends
// results to a file or standard output. LoadPlacedMap and LoadPlacedTerrain decode the map first,
// which sets the file's own points, then lay the command line's points over them and refuse the
// map if one is still missing. The message built here is empty when both points are there, and
// PlacePoints takes that as success.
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

void LoadMapInput(const std::string& Path, TMap& Map, TGridPoint& Start, TGridPoint& Finish) {
    if (IsStandardStream(Path)) {
        const std::string Bytes =
            ReadToEnd(STDIN_FILENO, "standard input", MapFileSize, MapFileSize, TLonger::Ignore);
        // A benchmark map is read whole, with its size from its header: only a
        // named file can be looked at before it is read.
        if (Bytes.compare(0, 5, "type ") == 0)
            throw ECommandError{FileMessage("standard input",
                                            "a benchmark map is read from its file: give its "
                                            "name instead of -")};
        DecodeMap(Bytes, Map, Start, Finish, "standard input");
    } else
        LoadMapFile(Path, Map, Start, Finish);
}

namespace {

// The points given over the file's own, then both checked.
void PlacePoints(const std::string& Path, const std::optional<TGridPoint>& WantStart,
                 const std::optional<TGridPoint>& WantFinish, TGridPoint& Start,
                 TGridPoint& Finish) {
    if (WantStart)
        Start = *WantStart;
    if (WantFinish)
        Finish = *WantFinish;
    // Checked after the points given are laid over, so a map with only a finish is accepted with
    // --start 3,4 and refused without it.
    const std::string Missing = MissingPoints(Start, Finish);
    if (!Missing.empty())
        throw ECommandError{FileMessage(IsStandardStream(Path) ? "standard input" : Path, Missing)};
}

} // namespace

void LoadPlacedMap(const std::string& Path, const std::optional<std::string>& StartText,
                   const std::optional<std::string>& FinishText, TMap& Map, TGridPoint& Start,
                   TGridPoint& Finish, const std::string* FileBytes) {
    // A named file's points are checked before it is read. What comes on
    // standard input is read first: only then is it known to be a map file,
    // whose cells the points are measured against, and not a benchmark map,
    // which is refused there.
    const bool PointsFirst = !IsStandardStream(Path);
    std::optional<TGridPoint> WantStart, WantFinish;
    if (PointsFirst) {
        // A malformed --start is thus reported as a usage error even when the named file does not
        // exist.
        WantStart = ParseCell("--start", StartText);
        WantFinish = ParseCell("--finish", FinishText);
    }
    // With FileBytes, Path serves only as the label for errors, as "standard input" does in
    // LoadMapInput.
    if (FileBytes)
        DecodeMap(*FileBytes, Map, Start, Finish, Path);
    else
        LoadMapInput(Path, Map, Start, Finish);
    if (!PointsFirst) {
        WantStart = ParseCell("--start", StartText);
        WantFinish = ParseCell("--finish", FinishText);
    }
    PlacePoints(Path, WantStart, WantFinish, Start, Finish);
}

// The bytes are already in hand and known to be a named file's, so the points are parsed first
// without the stream's special order.
void LoadPlacedTerrain(const std::string& Path, const std::optional<std::string>& StartText,
                       const std::optional<std::string>& FinishText, const std::string& FileBytes,
                       TTerrainCodes& Terrain, TGridPoint& Start, TGridPoint& Finish) {
    const std::optional<TGridPoint> WantStart = ParseCell("--start", StartText);
    const std::optional<TGridPoint> WantFinish = ParseCell("--finish", FinishText);
    DecodeMapTerrain(FileBytes, Terrain, Start, Finish, Path);
    PlacePoints(Path, WantStart, WantFinish, Start, Finish);
}

// Bytes for standard output join what Out has gathered and may still be waiting there on return; a
// named file is handed to WriteFileSafely at once.
void WriteOutputFile(const std::string& Path, std::string_view Bytes, TOutput& Out) {
    if (IsStandardStream(Path))
        Out.Write(Bytes);
    else
        WriteFileSafely(Path, Bytes);
}

void SaveMap(const std::string& Path, const TMap& Map, TOutput& Out) {
    // Has to stay alive through the call below, as the string_view only points into it.
    const TMapBytes Bytes = SavedMapBytes(Map);
    WriteOutputFile(
        Path, std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()), Out);
}

// The bound is the largest side a benchmark map may have, not that of the map at hand: 60000,1
// passes here even for a small map.
TGridPoint ParseCorner(const std::string& Option, const std::string& Text) {
    return ParseCoordinates(Option, Text, MaxBenchmarkSide);
}

// Memory can run out while up to 2^28 bytes are read or while they are parsed; both are reported
// as a failed read of Path.
TBenchmarkMap ReadBenchmarkMap(const std::string& Path) {
    try {
        return ParseBenchmarkMap(ReadRegularFile(Path, MaxBenchmarkFileBytes));
    } catch (const EFormatError& E) {
        throw ECommandError{FileMessage(Path, E.what())};
    } catch (const std::bad_alloc&) {
        throw EInOutError(TFileCode::OutOfMemory, Path, TFileStage::Read);
    }
}
