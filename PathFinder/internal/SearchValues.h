// SPDX-License-Identifier: MIT
// The search's arithmetic: the estimate, the route value of a step and F. Each is
// evaluated in extended precision and rounded to double once, where it is stored,
// so that every caller (both open lists, the textbook comparison) gets the same bits.
#pragma once

#include "Grid.h"

// The estimate H from the offsets of the cell and of the start from the finish: the
// larger offset of the cell, plus 0.001 times how far the cell lies off the line from
// the start to the finish (the cross product), which breaks ties between cells of
// equal F toward that line. Every intermediate is an exact integer.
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

// The route value of entering N from a cell of route value CurG in direction 1..8.
inline double StepG(const TCell& N, int Direction, double CurG) {
    const long double G = static_cast<long double>(N.Cost) * StepFactors[Direction % 2] +
                          static_cast<long double>(CurG);
    return static_cast<double>(G);
}

inline double OpenF(double H, double G) {
    return static_cast<double>(static_cast<long double>(H) + static_cast<long double>(G));
}
