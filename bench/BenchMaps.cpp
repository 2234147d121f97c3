#include "BenchMaps.h"

#include <cstdint>
#include <random>

namespace {

void Set(TMap& Map, int X, int Y, std::uint8_t Terrain) {
    Map[X][Y].Terrain = Terrain;
    Map[X][Y].Cost = TerrainCosts[Terrain];
}

std::shared_ptr<TMap> EmptyMap() {
    auto Map = std::make_shared<TMap>();
    TGridPoint Start;
    TGridPoint Finish;
    InitMap(*Map, Start, Finish);
    return Map;
}

// Corridors one cell wide between the odd cells, carved depth first from the
// top-left corner: one long winding route and many dead ends.
std::shared_ptr<TMap> Maze(std::uint32_t Seed) {
    auto Map = EmptyMap();
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            Set(*Map, X, Y, trWall);
    std::mt19937 Random(Seed);
    std::vector<TGridPoint> Stack{{1, 1}};
    Set(*Map, 1, 1, trFree);
    constexpr TStep Jumps[4] = {{0, -2}, {2, 0}, {0, 2}, {-2, 0}};
    while (!Stack.empty()) {
        const TGridPoint Cur = Stack.back();
        TGridPoint Options[4];
        int Count = 0;
        for (const TStep& J : Jumps) {
            const TGridPoint N{Cur.X + J.DX, Cur.Y + J.DY};
            if (N.X >= 1 && N.X < MapSize && N.Y >= 1 && N.Y < MapSize &&
                (*Map)[N.X][N.Y].Terrain == trWall)
                Options[Count++] = N;
        }
        if (Count == 0) {
            Stack.pop_back();
            continue;
        }
        const TGridPoint N = Options[Random() % static_cast<std::uint32_t>(Count)];
        Set(*Map, (Cur.X + N.X) / 2, (Cur.Y + N.Y) / 2, trFree);
        Set(*Map, N.X, N.Y, trFree);
        Stack.push_back(N);
    }
    return Map;
}

// Free cells touch only diagonally; the heavy cells between them are opened and
// wait on the list, which grows past a thousand entries.
std::shared_ptr<TMap> Checkerboard() {
    auto Map = EmptyMap();
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            if ((X + Y) % 2 != 0)
                Set(*Map, X, Y, trWeight1);
    return Map;
}

std::shared_ptr<TMap> DenseRandom(std::uint32_t Seed, int WallPercent, int WeightPercent) {
    auto Map = EmptyMap();
    std::mt19937 Random(Seed);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int Roll = static_cast<int>(Random() % 100);
            if (Roll < WallPercent)
                Set(*Map, X, Y, trWall);
            else if (Roll < WallPercent + WeightPercent)
                Set(*Map, X, Y, static_cast<std::uint8_t>(trWeight1 + Random() % 5));
        }
    Set(*Map, 1, 1, trFree);
    Set(*Map, MapSize, MapSize, trFree);
    return Map;
}

std::vector<TBenchMap> MakeBenchMaps() {
    const TGridPoint TopLeft{1, 1};
    const TGridPoint BottomRight{MapSize, MapSize};
    const TGridPoint Centre{MapSize / 2, MapSize / 2};
    std::vector<TBenchMap> Maps{
        {"OpenField", EmptyMap(), TopLeft, BottomRight, 0},
        {"FullField", EmptyMap(), Centre, Centre, 0},
        {"Maze", Maze(20240601), TopLeft, {MapSize - 1, MapSize - 1}, 0},
        {"Checkerboard", Checkerboard(), {1, MapSize / 2}, {MapSize, MapSize / 2}, 0},
        {"DenseRandom", DenseRandom(7, 30, 40), TopLeft, BottomRight, 0},
    };
    for (TBenchMap& M : Maps) {
        auto Copy = std::make_unique<TMap>(*M.Map);
        ResetForSearch(*Copy);
        M.Expanded = SearchPath(M.Start, M.Finish, *Copy).Expanded;
    }
    return Maps;
}

} // namespace

const std::vector<TBenchMap>& BenchMaps() {
    static const std::vector<TBenchMap> Maps = MakeBenchMaps();
    return Maps;
}
