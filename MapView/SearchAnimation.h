// SPDX-License-Identifier: MIT
// A search as an animated GIF: the map as the search leaves it after every
// Every-th expansion, then the path drawn cell by cell, the last frame held.
// Each frame is the picture the window shows, drawn by the same code.
#pragma once

#include "GridSearch.h"
#include "PathFinder.h"

#include <string>

class TRecordedSearch;

struct TAnimationOptions {
    int Every = 1;     // expansions from one frame to the next, 1 or more
    int DelayMs = 100; // how long each frame is shown
    // The last frame stays up this long (or DelayMs, if longer) before the
    // animation starts again.
    int HoldMs = 3000;
};

// Searches Map (a copy of it) from Start to Finish as the Find command does and
// returns the GIF's bytes. Throws std::invalid_argument for options the file
// cannot hold.
std::string AnimateSearch(const TMap& Map, TGridPoint Start, TGridPoint Finish,
                          const TAnimationOptions& Options);
// The same for a search recorded already, such as the one the replay window shows.
std::string AnimateSearch(TRecordedSearch& Search, const TAnimationOptions& Options);

// The map's picture as a GIF of one frame.
std::string StillGif(const TMap& Map);

// Two searches of Map from Start to Finish side by side, A under RulesA left and
// B under RulesB right, a gap of ComparisonGap pixels between: stepped together by expansion
// as the replay window steps its two panes, each at its end once it has ended,
// the last frame both searches' ends with their paths. Throws
// std::invalid_argument for options the file cannot hold or a search the rules
// refuse.
constexpr int ComparisonGap = 8;
std::string AnimateComparison(const TMap& Map, TGridPoint Start, TGridPoint Finish, TRules RulesA,
                              TAlgorithm A, TRules RulesB, TAlgorithm B,
                              const TAnimationOptions& Options);
