#include "Search.h"

#include "OpenList.h"
#include "SearchLoop.h"
#include "SearchValues.h"

TSearchOutcome SearchPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    TFastOpenList List;
    TNoObserver Quiet;
    return RunSearch(Start, Finish, Map, List, Quiet);
}

bool FindPath(TGridPoint Start, TGridPoint Finish, TMap& Map) {
    return SearchPath(Start, Finish, Map).Found;
}

bool FindPathLinear(TGridPoint Start, TGridPoint Finish, TMap& Map, int Capacity) {
    TPlainOpenList List;
    List.List.Capacity = Capacity < OpenListCapacity ? Capacity : OpenListCapacity;
    TNoObserver Quiet;
    return RunSearch(Start, Finish, Map, List, Quiet).Found;
}

double SearchEstimate(TGridPoint Cell, TGridPoint Start, TGridPoint Finish) {
    return Estimate(Cell.X - Finish.X, Cell.Y - Finish.Y, Start.X - Finish.X, Start.Y - Finish.Y);
}
