// SPDX-License-Identifier: MIT
// What the search loop tells an observer, event by event, in the order it acts.
// The trace, the replay and the animated picture are built on these calls; the
// search the program runs has the observer that does nothing, and the loop skips
// every call to it (Active is false), so it compiles to the loop without one.
//
// Positions are the open list's positions 1..Count, the same for every list: the
// entries in push order, the last entry moving into the hole an expansion leaves.
// Directions are 1..8 as in Directions; 0 marks the start, which no step reaches.
//
// An observer derives from TNoObserver, sets Active to true and hides the calls it
// wants; the loop calls the others on the base, where they do nothing.
#pragma once

#include "Grid.h"

struct TNoObserver {
    static constexpr bool Active = false;

    // The start pushed at position 1 (Direction 0, G 0, F its estimate), and every
    // cell reached for the first time: it gets G, F, Cur as parent, mkOpen, and the
    // position it was pushed at.
    void Opened(TGridPoint, int /*Direction*/, double /*G*/, double /*F*/, int /*Position*/) {}
    // A cell reached while the list was full: it gets G, F, parent and mkOpen all
    // the same, but it is not listed, so it is never expanded.
    void Dropped(TGridPoint, int /*Direction*/, double /*G*/, double /*F*/) {}
    // The cell of lowest F taken from Position and marked mkClosed. The entry at
    // MovedFrom (the last position) moves into Position; MovedFrom is 0 when the
    // expanded cell was the last entry and nothing moves.
    void Expanded(TGridPoint, double /*F*/, int /*Position*/, TGridPoint /*Moved*/,
                  int /*MovedFrom*/) {}
    // The finish generated as a neighbour of From in Direction: its Parent becomes
    // From and the search ends; Cost is the G the finish would get, the route's cost.
    void Reached(TGridPoint /*Finish*/, TGridPoint /*From*/, int /*Direction*/, double /*Cost*/) {}
    // The searches of any grid that take a cheaper route to an open cell: the cell
    // gets the new G, F and From as its parent. The window's search never does.
    void Improved(TGridPoint, TGridPoint /*From*/, double /*G*/, double /*F*/) {}
    // Jump point search: a jump point reached for the first time from From, which
    // may lie many cells away. It gets G, F, From as parent, and is listed.
    void Jumped(TGridPoint, TGridPoint /*From*/, double /*G*/, double /*F*/) {}
    // The list ran empty without reaching the finish.
    void Exhausted() {}
};
