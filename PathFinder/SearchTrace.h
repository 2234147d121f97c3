// SPDX-License-Identifier: MIT
// A recorded search as text, one block per expansion, in the words a search is
// worked through by hand:
//   1. expand (10, 10) F 3.000 at 1
//      open (10, 9) G 1.000 F 4.003 at 1
//   2. expand (11, 10) F 3.002 at 3; (9, 9) moves from 8 to 3
//   ...
//   finish (13, 12) reached from (12, 11)
#pragma once

#include "SearchRecord.h"

#include <string>
#include <vector>

// Values to three decimals, or with Exact in C's %a notation, which reads back
// to the same double.
std::vector<std::string> TraceLines(const TSearchRecord& Record, bool Exact);
