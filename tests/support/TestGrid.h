// SPDX-License-Identifier: MIT
// Grids for tests: TMap is large, so each test owns one on the heap.
#pragma once

#include "PathFinder.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

struct TTestGrid {
    std::unique_ptr<TMap> Owner = std::make_unique<TMap>(); // zeroed, as at program start
    TMap& Map = *Owner;
    TGridPoint StartPoint = NoPoint;
    TGridPoint FinishPoint = NoPoint;

    TTestGrid() { InitMap(Map, StartPoint, FinishPoint); }

    void SetTerrain(int X, int Y, std::uint8_t Terrain) { ::SetTerrain(Map[X][Y], Terrain); }
    void PlaceStart(int X, int Y) {
        Map[X][Y].Mark = mkStart;
        StartPoint = {X, Y};
    }
    void PlaceFinish(int X, int Y) {
        Map[X][Y].Mark = mkFinish;
        FinishPoint = {X, Y};
    }
    TCell& At(int X, int Y) { return Map[X][Y]; }
};

// The first field, in X then Y order, in which two maps differ, with both cells;
// empty when they agree. Every cell that is ever addressed, the border included;
// doubles to the last bit.
inline std::string FirstDifference(const TMap& A, const TMap& B) {
    const auto Bits = [](double V) {
        std::uint64_t B;
        std::memcpy(&B, &V, sizeof B);
        return B;
    };
    for (int X = 0; X <= MapSize + 1; ++X)
        for (int Y = 0; Y <= MapSize + 1; ++Y) {
            const TCell& P = A[X][Y];
            const TCell& Q = B[X][Y];
            const char* Field = P.Terrain != Q.Terrain             ? "Terrain"
                                : P.Mark != Q.Mark                 ? "Mark"
                                : Bits(P.Cost) != Bits(Q.Cost)     ? "Cost"
                                : Bits(P.G) != Bits(Q.G)           ? "G"
                                : Bits(P.H) != Bits(Q.H)           ? "H"
                                : Bits(P.F) != Bits(Q.F)           ? "F"
                                : !PointsEqual(P.Parent, Q.Parent) ? "Parent"
                                                                   : nullptr;
            if (Field == nullptr)
                continue;
            std::ostringstream S;
            S.precision(17);
            const auto Cell = [&S](const TCell& C) {
                S << "Terrain " << int(C.Terrain) << " Mark " << int(C.Mark) << " G " << C.G
                  << " H " << C.H << " F " << C.F << " Parent (" << C.Parent.X << ", " << C.Parent.Y
                  << ")";
            };
            S << Field << " differs at (" << X << ", " << Y << "): ";
            Cell(P);
            S << " against ";
            Cell(Q);
            return S.str();
        }
    return {};
}

inline bool SameCells(const TMap& A, const TMap& B) {
    return FirstDifference(A, B).empty();
}

// How many field cells carry Mark.
inline int CountMark(const TMap& Map, std::uint8_t Mark) {
    int N = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            N += Map[X][Y].Mark == Mark;
    return N;
}
