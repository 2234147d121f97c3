// SPDX-License-Identifier: MIT
// Saves the benchmark maps as map files for the start-up comparison, and prints
// one line per map: NAME FILE START_X,START_Y FINISH_X,FINISH_Y.
//   astar-write-bench-maps FOLDER

#include "BenchMaps.h"
#include "MapFile.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: astar-write-bench-maps FOLDER\n");
        return 2;
    }
    try {
        for (const TBenchMap& M : BenchMaps()) {
            auto Copy = std::make_unique<TMap>(*M.Map);
            const std::string File = std::string(Argv[1]) + "/" + M.Name + ".map";
            SaveMapFile(File, *Copy);
            std::printf("%s %s %d,%d %d,%d\n", M.Name.c_str(), File.c_str(), M.Start.X, M.Start.Y,
                        M.Finish.X, M.Finish.Y);
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "astar-write-bench-maps: %s\n", E.what());
        return 2;
    }
    return 0;
}
