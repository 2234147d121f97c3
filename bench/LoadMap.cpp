// The floor for the runner's start-up: a program that loads one map file with
// the runner's own reader and does nothing else. scripts/bench.sh times it
// beside `astar-grid-cli find` on the same file.
//   astar-load-map MAP

#include "MapFile.h"

#include <exception>
#include <memory>

int main(int Argc, char** Argv) {
    if (Argc != 2)
        return 2;
    auto Map = std::make_unique<TMap>();
    TGridPoint Start = NoPoint, Finish = NoPoint;
    try {
        LoadMapFile(Argv[1], *Map, Start, Finish);
    } catch (const std::exception&) {
        return 2;
    }
    return 0;
}
