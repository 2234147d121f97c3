// SPDX-License-Identifier: MIT
// The grid model: points, cells, the map with its wall frame, the terrain and mark
// codes, and the operations on a whole map. Plain C++, no search and no GUI.
#pragma once

#include <array>
#include <cstdint>

struct TGridPoint {
    std::int32_t X = 0; // column, from the left
    std::int32_t Y = 0; // row, from the top
};

constexpr TGridPoint NoPoint{0, 0};

constexpr bool PointsEqual(TGridPoint A, TGridPoint B) {
    return A.X == B.X && A.Y == B.Y;
}

struct TCell {
    std::uint8_t Terrain = 0;
    std::uint8_t Mark = 0;
    double Cost = 0.0;
    double G = 0.0;
    double H = 0.0;
    double F = 0.0;
    TGridPoint Parent = NoPoint;
};

// Field cells are 1..MapSize in both directions; 0 and MapSize + 1 are the wall frame
// that lets every neighbour step go without a bounds test.
constexpr int MapSize = 56;
constexpr int MapBound = 101;
using TMapColumn = std::array<TCell, MapBound + 1>;
using TMap = std::array<TMapColumn, MapBound + 1>; // indexed [X][Y]

constexpr int FieldCellCount = MapSize * MapSize;

// Terrain codes.
constexpr std::uint8_t trWall = 0;
constexpr std::uint8_t trWeight1 = 1;
constexpr std::uint8_t trWeight2 = 2;
constexpr std::uint8_t trWeight3 = 3;
constexpr std::uint8_t trWeight4 = 4;
constexpr std::uint8_t trWeight5 = 5;
constexpr std::uint8_t trFree = 6;
constexpr std::uint8_t LastTerrain = trFree;

constexpr std::array<double, 7> TerrainCosts{100000.0, 20.0, 15.0, 10.0, 5.0, 2.0, 1.0};

// Mark codes. 0 is no code: only the border cells carry it.
constexpr std::uint8_t mkPath = 1;
constexpr std::uint8_t mkNone = 2;
constexpr std::uint8_t mkOpen = 3;
constexpr std::uint8_t mkClosed = 4;
constexpr std::uint8_t mkStart = 5;
constexpr std::uint8_t mkFinish = 6;
constexpr std::uint8_t LastMark = mkFinish;

// The marks a search and its path walk leave behind, as against the start and
// finish that the user placed.
constexpr bool IsSearchMark(std::uint8_t Mark) {
    return Mark == mkPath || Mark == mkOpen || Mark == mkClosed;
}
constexpr std::array<std::uint8_t, 3> SearchMarks{mkPath, mkOpen, mkClosed};

inline TCell& CellAt(TMap& Map, TGridPoint P) {
    return Map[P.X][P.Y];
}
inline const TCell& CellAt(const TMap& Map, TGridPoint P) {
    return Map[P.X][P.Y];
}

// A terrain and the cost the search reads for it always go together. Terrain is
// one of trWall..LastTerrain; a map file's other codes are refused before this.
inline void SetTerrain(TCell& C, std::uint8_t Terrain) {
    C.Terrain = Terrain;
    C.Cost = TerrainCosts[Terrain];
}

// Every cell the search can address, frame included, numbered 0..IndexedCells - 1
// column after column: for helpers that keep a value per cell in a small array
// instead of in the map's 48-byte cells.
constexpr int IndexedSide = MapSize + 2;
constexpr int IndexedCells = IndexedSide * IndexedSide;
constexpr int CellIndex(TGridPoint P) {
    return P.X * IndexedSide + P.Y;
}
constexpr TGridPoint CellOfIndex(int Index) {
    return {Index / IndexedSide, Index % IndexedSide};
}

// A map's terrain codes alone, by CellIndex: what a map file holds of it, in a
// few kilobytes instead of the map's cells.
using TTerrainCodes = std::array<std::uint8_t, IndexedCells>;

// Whole-map operations. None of them draws; the caller redraws.
void InitMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint);
void NewMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint);
void ClearSearchMarks(TMap& Map);
void ResetForSearch(TMap& Map);

// The eight neighbour steps in the fixed clockwise order, numbered 1..8 (index 0 unused).
struct TStep {
    int DX;
    int DY;
};
constexpr std::array<TStep, 9> Directions{
    {{0, 0}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// Direction i uses StepFactors[i mod 2]: even (diagonal) directions 1.42, odd ones 1.0.
constexpr std::array<double, 2> StepFactors{1.42, 1.0};
