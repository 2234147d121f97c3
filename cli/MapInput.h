// SPDX-License-Identifier: MIT
// Reading the runner's input files.
#pragma once

#include "FileReader.h"
#include "PathFinder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TOutput;

// "-" in place of a file: standard input for a map that is read, standard
// output for a file that is written. Any other name is a file, and only a
// regular one is read or written.
inline bool IsStandardStream(const std::string& Path) {
    return Path == "-";
}

// A map from a file, or from standard input for "-". Throws EInOutError.
void LoadMapInput(const std::string& Path, TMap& Map, TGridPoint& Start, TGridPoint& Finish);

// Loads a map (LoadMapInput) and places the points given (X,Y, ParseCell) over
// the file's own. Throws EUsageError for a point that is no cell, EInOutError,
// or ECommandError naming the file when the map has no start or finish cell
// and none was given. FileBytes, when given, are the named file's first bytes
// (as many as a map file has), already read: the file is not opened again.
void LoadPlacedMap(const std::string& Path, const std::optional<std::string>& StartText,
                   const std::optional<std::string>& FinishText, TMap& Map, TGridPoint& Start,
                   TGridPoint& Finish, const std::string* FileBytes = nullptr);

// The same for a named map file whose bytes are already read, into its terrain
// codes alone: for a search on a grid of the field.
void LoadPlacedTerrain(const std::string& Path, const std::optional<std::string>& StartText,
                       const std::optional<std::string>& FinishText, const std::string& FileBytes,
                       TTerrainCodes& Terrain, TGridPoint& Start, TGridPoint& Finish);

// The same check of the two points, as a message; empty when both are placed.
std::string MissingPoints(TGridPoint Start, TGridPoint Finish);

// Writes Bytes as the file Path through the storage's writer, or to standard
// output for "-". Throws EInOutError or EOutputError.
void WriteOutputFile(const std::string& Path, std::string_view Bytes, TOutput& Out);

// Writes the map as a map file does (WriteOutputFile). Throws EInOutError or
// EOutputError.
void SaveMap(const std::string& Path, const TMap& Map, TOutput& Out);

struct TBenchmarkMap;

// The largest side of a benchmark map the runner reads, and its largest file.
constexpr int MaxBenchmarkSide = 65536;
constexpr std::size_t MaxBenchmarkFileBytes = std::size_t(1) << 28;

// A benchmark map file. Throws EInOutError, or ECommandError naming the file
// and the line and column of a malformed one.
TBenchmarkMap ReadBenchmarkMap(const std::string& Path);

// --at X,Y: a cell of a benchmark map, each 1..65536.
TGridPoint ParseCorner(const std::string& Option, const std::string& Text);
