// SPDX-License-Identifier: MIT
// The open list of a recorded search as it stood after any step, rebuilt from the
// record's events alone: what the replay window shows beside the picture.
#pragma once

#include "SearchRecord.h"

#include <vector>

struct TListEntry {
    TGridPoint Cell;
    double G = 0.0;
    double F = 0.0;
};

// The entries listed after step Step (0: the start alone; Record.Steps(): the list
// as the search left it), taken as the nearer end outside 0..Steps(). For the
// window's search Entries[i] sits at list position i + 1: pushes go to the end and
// the last entry fills the hole an expansion leaves. The searches whose list has
// no positions give their entries in the order they were opened, an improved entry
// keeping its place with its new values.
std::vector<TListEntry> OpenListAfter(const TSearchRecord& Record, int Step);

// What step Step + 1 takes from that list: the index in OpenListAfter's entries of
// the cell it expands, or -1 when the search ended with step Step.
int NextChosen(const TSearchRecord& Record, const std::vector<TListEntry>& Entries, int Step);

// The step in which Cell was first opened (0 for the start) and the step that
// expanded it, or -1 when the recorded search never did.
int StepOpened(const TSearchRecord& Record, TGridPoint Cell);
int StepExpanded(const TSearchRecord& Record, TGridPoint Cell);
