// SPDX-License-Identifier: MIT
#include "Grid.h"

namespace {

// Touches only field cells 1..MapSize. The frame keeps its codes, and each cell's Parent, G, H and
// F keep their old values.
void FillField(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            TCell& C = Map[X][Y];
            SetTerrain(C, trFree);
            C.Mark = mkNone;
        }
}

} // namespace

void InitMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint) {
    StartPoint = NoPoint;
    FinishPoint = NoPoint;
    FillField(Map);
    // The frame gets the wall's code only: its cost is never read, the search
    // tests the code.
    for (int i = 0; i <= MapSize + 1; ++i) {
        // With MapSize 56, i runs 0..57, so the four lines close the ring at rows and columns 0
        // and 57, corners included.
        Map[i][0].Terrain = trWall;
        Map[0][i].Terrain = trWall;
        Map[i][MapSize + 1].Terrain = trWall;
        Map[MapSize + 1][i].Terrain = trWall;
    }
}

// Leaves the frame as it is, so it relies on the walls InitMap sets.
void NewMap(TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint) {
    FillField(Map);
    StartPoint = NoPoint;
    FinishPoint = NoPoint;
}

// Start and finish marks survive, as do Parent and the costs.
void ClearSearchMarks(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if (IsSearchMark(Map[X][Y].Mark))
                Map[X][Y].Mark = mkNone;
}

// Unlike ClearSearchMarks, this wipes mkStart and mkFinish too; Terrain and Cost stay, and G, H
// and F go stale.
void ResetForSearch(TMap& Map) {
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            Map[X][Y].Mark = mkNone;
            Map[X][Y].Parent = NoPoint;
        }
}
