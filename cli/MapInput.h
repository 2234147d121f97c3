// Reading the runner's input files.
#pragma once

#include "Fd.h"
#include "PathFinder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Loads a map file and places the points given over the file's own. Throws
// EInOutError, or ECommandError naming the file when the map has no start or
// finish cell and none was given.
void LoadPlacedMap(const std::string& Path, std::optional<TGridPoint> WantStart,
                   std::optional<TGridPoint> WantFinish, TMap& Map, TGridPoint& Start,
                   TGridPoint& Finish);

// The same check of the two points, as a message; empty when both are placed.
std::string MissingPoints(TGridPoint Start, TGridPoint Finish);

// A regular file of at most Limit bytes a line at a time, read in pieces of a
// megabyte, so that a large file is never held whole.
class TTextLines {
public:
    // Opens as the storage's reader does. Throws EInOutError.
    TTextLines(const std::string& Path, std::size_t Limit);
    // The next line without its LF, valid until the next call; false at the end.
    // Throws EInOutError.
    bool Next(std::string_view& Line);

private:
    std::string Path;
    std::size_t Limit;
    TFd File;
    std::string Buffer;
    std::size_t From = 0;  // where the next line begins in Buffer
    std::size_t Total = 0; // bytes read
    bool Ended = false;
};

// Saves through the storage's writer. Throws EInOutError.
void SaveMap(const std::string& Path, TMap& Map);

struct TBenchmarkMap;

// The largest side of a benchmark map the runner reads, and its largest file.
constexpr int MaxBenchmarkSide = 65536;
constexpr std::size_t MaxBenchmarkFileBytes = std::size_t(1) << 28;

// A benchmark map file. Throws EInOutError, or ECommandError naming the file
// and the line and column of a malformed one.
TBenchmarkMap ReadBenchmarkMap(const std::string& Path);

// --at X,Y: a cell of a benchmark map, each 1..65536.
TGridPoint ParseCorner(const std::string& Option, const std::string& Text);
