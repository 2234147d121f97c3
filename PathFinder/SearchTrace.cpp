// SPDX-License-Identifier: MIT
#include "SearchTrace.h"

#include <cstdio>

namespace {

// The %a form is hexadecimal and keeps every bit, while %.3f can show two different values as the
// same text.
std::string Number(double V, bool Exact) {
    char Buffer[64];
    std::snprintf(Buffer, sizeof Buffer, Exact ? "%a" : "%.3f", V);
    return Buffer;
}

std::string Point(TGridPoint P) {
    return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")";
}

// The window's list has positions; the other searches' heap has none.
std::string At(int Position) {
    // List positions count from 1, which leaves 0 free to mean no position and add nothing to the
    // line.
    return Position > 0 ? " at " + std::to_string(Position) : std::string();
}

// A jump point lies more than one step from the cell it was reached from.
std::string From(const TSearchEvent& E) {
    const int DX = E.Cell.X - E.Parent.X;
    const int DY = E.Cell.Y - E.Parent.Y;
    // A parent at (10, 10) is left out for a cell at (11, 9), offsets 1 and -1, but named for one
    // at (13, 10), offset 3.
    if (DX >= -1 && DX <= 1 && DY >= -1 && DY <= 1)
        return {};
    return " from " + Point(E.Parent);
}

} // namespace

// One pass in the order recorded: the lines after an expansion belong to it only because its
// events follow it in Record.Events.
std::vector<std::string> TraceLines(const TSearchRecord& Record, bool Exact) {
    std::vector<std::string> Lines;
    int Step = 0;
    for (const TSearchEvent& E : Record.Events) {
        switch (E.Kind) {
        case TSearchEventKind::Opened:
            // The start's own opening comes before the first step: its F is
            // the first expansion's.
            if (E.Direction != 0)
                Lines.push_back("   open " + Point(E.Cell) + From(E) + " G " + Number(E.G, Exact) +
                                " F " + Number(E.F, Exact) + At(E.Position));
            break;
        case TSearchEventKind::Improved:
            // The parent is named even when adjacent, because the cell now has a different route
            // from the one its open line showed.
            Lines.push_back("   improve " + Point(E.Cell) + " from " + Point(E.Parent) + " G " +
                            Number(E.G, Exact) + " F " + Number(E.F, Exact));
            break;
        case TSearchEventKind::Dropped:
            Lines.push_back("   open " + Point(E.Cell) + " G " + Number(E.G, Exact) + " F " +
                            Number(E.F, Exact) + " not listed: the list is full");
            break;
        case TSearchEventKind::Expanded: {
            // Step is raised before it is printed, so numbering starts at 1 and agrees with the
            // record's steps.
            std::string Line = std::to_string(++Step) + ". expand " + Point(E.Cell) + " F " +
                               Number(E.F, Exact) + At(E.Position);
            // MovedFrom is 0 when no entry filled the hole, as when the one taken was the last.
            if (E.MovedFrom > 0)
                Line += "; " + Point(E.Moved) + " moves from " + std::to_string(E.MovedFrom) +
                        " to " + std::to_string(E.Position);
            Lines.push_back(std::move(Line));
            break;
        }
        case TSearchEventKind::Reached:
            Lines.push_back("finish " + Point(E.Cell) + " reached from " + Point(E.Parent));
            break;
        case TSearchEventKind::Exhausted:
            Lines.push_back("the list is empty: no path");
            break;
        }
    }
    return Lines;
}
