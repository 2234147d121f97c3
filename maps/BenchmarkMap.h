// SPDX-License-Identifier: MIT
// The grid maps and scenario files of the path-finding benchmark sets:
//   type octile / height H / width W / map, then H rows of W characters;
//   '.' 'G' passable, '@' 'O' out of bounds, 'T' trees, 'W' water, 'S' swamp.
// Here '.' and 'G' are free ground, '@' 'O' 'T' 'W' walls, and swamp is the
// lightest weight class, trWeight5 (cost 2): passable, as in the sets, but
// dearer than open ground and visible on the map.
#pragma once

#include "PathFinder.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

constexpr std::uint8_t SwampTerrain = trWeight5;

// A refused file: the line and column (both from 1) where it goes wrong.
class EFormatError : public std::runtime_error {
public:
    EFormatError(int Line, int Column, const std::string& What);
    int Line;
    int Column;
};

struct TBenchmarkMap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Terrain; // row after row, Height rows of Width cells

    // X, Y from 0, as the files count them.
    std::uint8_t At(int X, int Y) const {
        return Terrain[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) +
                       static_cast<std::size_t>(X)];
    }
};

// Throws EFormatError for a malformed header, a short or long row, an unknown
// character, missing rows or lines after the last row. Line ends may be LF or
// CR LF.
TBenchmarkMap ParseBenchmarkMap(std::string_view Text);

// The 56 x 56 window whose top-left cell is the source's cell (Corner.X,
// Corner.Y), counted from 1. Fills the whole map afresh: cells outside the
// source become walls, every mark mkNone. Throws std::invalid_argument when the
// window does not overlap the source.
void CutWindow(const TBenchmarkMap& Source, TGridPoint Corner, TMap& Map);

struct TScenario {
    int Line = 0; // in the scenario file
    int Bucket = 0;
    std::string MapName;
    int MapWidth = 0;
    int MapHeight = 0;
    TGridPoint Start; // from 0, as the file counts
    TGridPoint Goal;
    double Optimal = 0.0; // the set's own octile cost, for reference
};

// A "version" line, then one scenario per line: bucket, map, width, height,
// start x, start y, goal x, goal y, optimal length, separated by tabs or
// spaces. Empty lines are skipped. Throws EFormatError.
std::vector<TScenario> ParseScenarios(std::string_view Text);

// The same a line at a time, for a file read in pieces.
class TScenarioLines {
public:
    // The next line, without its LF (a CR before it is dropped): its scenario, or
    // none for the version line and empty lines. Throws EFormatError.
    std::optional<TScenario> Take(std::string_view Line);
    // At the end of the file. Throws EFormatError when it was empty.
    void End() const;
    int Number = 0; // lines taken
};

// The window cell (from 1) of a source cell (from 0) for the window whose
// top-left is the source's cell Corner (from 1); NoPoint when it falls outside.
TGridPoint WindowCell(TGridPoint Source, TGridPoint Corner);
