// SPDX-License-Identifier: MIT
// astar-write-grid-maps DIR: the octile benchmark grids as benchmark map files,
// DIR/NAME.map, each with DIR/NAME.map.scen holding its one scenario (the two
// far-apart cells, from 0, and the octile length astar finds), so that a peer's
// script searches exactly the grids and endpoints measured here.
#include "BenchmarkGrid.h"
#include "GridMaps.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: astar-write-grid-maps DIR\n");
        return 2;
    }
    const std::string Dir = Argv[1];
    TGridSearch Search;
    for (const TBenchGrid& B : OctileBenchGrids()) {
        const TSearchOutcome R =
            Search.Run(*B.Grid, B.Start, B.Finish, TRules::Octile, TAlgorithm::Astar);
        std::ofstream Map(Dir + "/" + B.Name + ".map", std::ios::binary);
        Map << BenchmarkMapText(*B.Grid);
        std::ofstream Scen(Dir + "/" + B.Name + ".map.scen", std::ios::binary);
        char Line[256];
        std::snprintf(Line, sizeof Line, "version 1\n0\t%s.map\t%d\t%d\t%d\t%d\t%d\t%d\t%.8f\n",
                      B.Name.c_str(), B.Grid->Width(), B.Grid->Height(), B.Start.X - 1,
                      B.Start.Y - 1, B.Finish.X - 1, B.Finish.Y - 1, R.PathCost);
        Scen << Line;
        if (!Map || !Scen) {
            std::fprintf(stderr, "astar-write-grid-maps: cannot write %s in %s\n", B.Name.c_str(),
                         Dir.c_str());
            return 2;
        }
        std::printf("%s/%s.map\n", Dir.c_str(), B.Name.c_str());
    }
    return 0;
}
