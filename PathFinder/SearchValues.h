// The search's arithmetic: the estimate, the route value of a step and F. Each is
// evaluated in extended precision and rounded to double once, where it is stored,
// so that every caller (both open lists, the textbook comparison) gets the same bits.
#pragma once

#include "PathFinder.h"

#include <cmath>

inline double MaxOf(double A, double B) {
    return A > B ? A : B;
}

// The same estimate from whole numbers: the offsets of the cell and of the start
// from the finish. Every intermediate is an exact integer, so the bits are those
// of Heuristic.
inline double Estimate(int DX, int DY, int StartDX, int StartDY) {
    const int Cross = DX * StartDY - StartDX * DY;
    const int AX = DX < 0 ? -DX : DX;
    const int AY = DY < 0 ? -DY : DY;
    // The larger by masks: which one it is follows the cell, and a branch on it
    // mispredicts about every other time.
    const int Chebyshev = AX ^ ((AX ^ AY) & -static_cast<int>(AX < AY));
    const long double E = static_cast<long double>(Chebyshev) +
                          0.001L * static_cast<long double>(Cross < 0 ? -Cross : Cross);
    return static_cast<double>(E);
}

inline double Heuristic(TGridPoint P, TGridPoint Finish, double StartDX, double StartDY) {
    const double DX = P.X - Finish.X;
    const double DY = P.Y - Finish.Y;
    double Cross = DX * StartDY - StartDX * DY; // whole numbers: exact
    if (Cross < 0)
        Cross = -Cross;
    const long double Estimate =
        static_cast<long double>(MaxOf(std::fabs(DX), std::fabs(DY))) + 0.001L * Cross;
    return static_cast<double>(Estimate);
}

// The route value of entering N from a cell of route value CurG in direction 1..8.
inline double StepG(const TCell& N, int Direction, double CurG) {
    const long double G = static_cast<long double>(N.Cost) * StepFactors[Direction % 2] +
                          static_cast<long double>(CurG);
    return static_cast<double>(G);
}

inline double OpenF(double H, double G) {
    return static_cast<double>(static_cast<long double>(H) + static_cast<long double>(G));
}
