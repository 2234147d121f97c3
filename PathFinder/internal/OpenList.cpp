// SPDX-License-Identifier: MIT
#include "OpenList.h"

int FindMinOpen(const TOpenList& List, const TMap& Map) {
    int Best = 1;
    for (int P = 1; P <= List.Count; ++P)
        if (CellAt(Map, List.Items[Best]).F > CellAt(Map, List.Items[P]).F)
            Best = P;
    return Best;
}

void PushOpen(TOpenList& List, TGridPoint P) {
    if (List.Count == List.Capacity)
        return;
    ++List.Count;
    List.Items[List.Count] = P;
}
