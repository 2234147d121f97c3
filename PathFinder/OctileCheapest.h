// SPDX-License-Identifier: MIT
// The cheapest route on a grid under the octile rules, exactly. Every step's
// cost is a whole number c, straight or c times the square root of 2, so a
// route costs A + B * sqrt(2) with A the straight steps' costs and B the
// diagonal ones'. Two routes are compared on those whole numbers alone: a sum
// of rounded square roots would be a few ulps off after thousands of steps and
// could rank two routes the wrong way round.
#pragma once

#include "GridSearch.h"

#include <cstdint>
#include <optional>

struct TOctileCost {
    std::int64_t Straight = 0; // A: the costs of the cells entered straight
    std::int64_t Diagonal = 0; // B: those entered diagonally
    // A + B * sqrt(2), rounded once.
    double Value() const;
};

// A < B exactly.
bool Cheaper(const TOctileCost& A, const TOctileCost& B);

// The cheapest route from Start to Finish (both inside the grid) under the
// octile rules; zero when they are one cell, none when no route exists. Throws
// std::invalid_argument when a passable cell's cost is not a whole number from
// 1 to 1000 (every terrain's cost is).
std::optional<TOctileCost> CheapestOctileCost(const TGrid& Grid, TGridPoint Start,
                                              TGridPoint Finish);
