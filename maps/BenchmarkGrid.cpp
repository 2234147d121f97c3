// SPDX-License-Identifier: MIT
#include "BenchmarkGrid.h"

#include <stdexcept>

// Converts between benchmark maps and search grids. GridFromBenchmark checks the sides before it
// builds the grid and shifts cells from 0-based to 1-based, while BenchmarkMapText writes a grid
// as header and rows. Weights all become 'S' in the text, so their differences are lost.
TGrid GridFromBenchmark(const TBenchmarkMap& Map, TRules Rules) {
    if (Map.Width > MaxGridSide || Map.Height > MaxGridSide)
        throw std::invalid_argument(
            "the map is " + std::to_string(Map.Width) + " x " + std::to_string(Map.Height) +
            " cells; a search runs on maps of at most " + std::to_string(MaxGridSide) + " x " +
            std::to_string(MaxGridSide));
    TGrid Grid(Map.Width, Map.Height);
    for (int Y = 0; Y < Map.Height; ++Y)
        for (int X = 0; X < Map.Width; ++X) {
            std::uint8_t T = Map.At(X, Y);
            // Octile rules know only walls and free ground, so swamp is flattened here.
            if (Rules == TRules::Octile && T != trWall)
                T = trFree;
            if (T != trFree)
                Grid.SetTerrain({X + 1, Y + 1}, T);
        }
    return Grid;
}

std::string BenchmarkMapText(const TGrid& Grid) {
    std::string Out = "type octile\nheight " + std::to_string(Grid.Height()) + "\nwidth " +
                      std::to_string(Grid.Width()) + "\nmap\n";
    // Each row takes Width + 1 characters, the extra one for its line end.
    Out.reserve(Out.size() + (static_cast<std::size_t>(Grid.Width()) + 1) *
                                 static_cast<std::size_t>(Grid.Height()));
    for (int Y = 1; Y <= Grid.Height(); ++Y) {
        for (int X = 1; X <= Grid.Width(); ++X) {
            const std::uint8_t T = Grid.Terrain({X, Y});
            Out += T == trWall ? '@' : T == trFree ? '.' : 'S';
        }
        Out += '\n';
    }
    return Out;
}
