// SPDX-License-Identifier: MIT
#include "OpenList.h"

// A linear scan that moves only to a strictly lower F; an empty list yields 1.
int FindMinOpen(const TCell* Cells, const std::uint32_t* Items, int Count) {
    int Best = 1;
    for (int P = 1; P <= Count; ++P)
        if (Cells[Items[Best]].F > Cells[Items[P]].F)
            Best = P;
    return Best;
}
