// SPDX-License-Identifier: MIT
#include "BenchMaps.h"

#include "Generators.h"

#include <cstdint>
#include <random>

namespace {

// InitMap takes a start and a finish by reference; both are dropped here, since MakeBenchMaps
// gives each map ends of its own.
std::shared_ptr<TMap> EmptyMap() {
    auto Map = std::make_shared<TMap>();
    TGridPoint Start;
    TGridPoint Finish;
    InitMap(*Map, Start, Finish);
    return Map;
}

std::shared_ptr<TMap> Generated(TMapKind Kind, std::uint64_t Seed) {
    auto Map = std::make_shared<TMap>();
    GenerateTerrain({Kind, Seed, std::nullopt}, *Map);
    return Map;
}

// Roll falls in 0 to 99. With 30 and 40, rolls 0 to 29 make a wall, 30 to 69 a weight, and from 70
// on the cell stays as EmptyMap left it.
std::shared_ptr<TMap> DenseRandom(std::uint32_t Seed, int WallPercent, int WeightPercent) {
    auto Map = EmptyMap();
    std::mt19937 Random(Seed);
    // A weight cell takes a second draw from the same sequence, so another loop order or another
    // number of draws gives a different map for the same seed.
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const int Roll = static_cast<int>(Random() % 100);
            if (Roll < WallPercent)
                SetTerrain((*Map)[X][Y], trWall);
            else if (Roll < WallPercent + WeightPercent)
                SetTerrain((*Map)[X][Y], static_cast<std::uint8_t>(trWeight1 + Random() % 5));
        }
    // The corners are this map's start and finish, and the rolls may have put walls on them.
    SetTerrain((*Map)[1][1], trFree);
    SetTerrain((*Map)[MapSize][MapSize], trFree);
    return Map;
}

std::vector<TBenchMap> MakeBenchMaps() {
    const TGridPoint TopLeft{1, 1};
    const TGridPoint BottomRight{MapSize, MapSize};
    const TGridPoint Centre{MapSize / 2, MapSize / 2};
    std::vector<TBenchMap> Maps{
        {"OpenField", EmptyMap(), TopLeft, BottomRight, 0},
        {"FullField", EmptyMap(), Centre, Centre, 0},
        {"Maze", Generated(TMapKind::Maze, 20240601), TopLeft, {MapSize - 1, MapSize - 1}, 0},
        {"Checkerboard",
         Generated(TMapKind::Checkerboard, 1),
         {1, MapSize / 2},
         {MapSize, MapSize / 2},
         0},
        {"DenseRandom", DenseRandom(7, 30, 40), TopLeft, BottomRight, 0},
    };
    // The count needs a search, and a search writes into its map, so it runs on a copy and the
    // shared map stays as built.
    for (TBenchMap& M : Maps) {
        auto Copy = std::make_unique<TMap>(*M.Map);
        ResetForSearch(*Copy);
        M.Expanded = SearchPath(M.Start, M.Finish, *Copy).Expanded;
    }
    return Maps;
}

} // namespace

// Built on the first call, one search per map included, and kept until the program ends, so
// references to the elements stay valid.
const std::vector<TBenchMap>& BenchMaps() {
    static const std::vector<TBenchMap> Maps = MakeBenchMaps();
    return Maps;
}

namespace {

// One full map serves as scratch space for all 400; only the terrain bytes, the ends and the count
// of each are kept.
std::vector<TMixedMap> MakeMixedMaps() {
    constexpr int Count = 400;
    std::vector<TMixedMap> Maps;
    Maps.reserve(Count);
    auto Map = std::make_unique<TMap>();
    std::mt19937 Random(20240602);
    for (int i = 0; i < Count; ++i) {
        const TMapKindInfo& Kind = MapKinds[static_cast<std::size_t>(i) % MapKinds.size()];
        // Half the searches run between two cells far apart, the other half between
        // cells anywhere (walls there are made free ground by the generator).
        std::optional<TGridPoint> Start, Finish;
        if (i % 2 == 1) {
            const auto Coordinate = [&Random] {
                return 1 + static_cast<int>(Random() % static_cast<unsigned>(MapSize));
            };
            // Braces fix the order of the two draws, first coordinate first. In a plain function
            // call the order would be up to the compiler, and the maps could differ between
            // machines.
            Start = TGridPoint{Coordinate(), Coordinate()};
            // Drawn again until it differs from the start.
            do
                Finish = TGridPoint{Coordinate(), Coordinate()};
            while (PointsEqual(*Start, *Finish));
        }
        TMixedMap M;
        // For even i both ends are passed empty and the generator picks them; either way the ends
        // to search between come back in M.
        GenerateMap({Kind.Kind, static_cast<std::uint64_t>(1000 + i), std::nullopt}, Start, Finish,
                    *Map, M.Start, M.Finish);
        // Column after column, the order in which LoadMixed reads the bytes back.
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                M.Terrain.push_back((*Map)[X][Y].Terrain);
        // Reloaded from the saved bytes, so the count belongs to the very map the timed cases
        // load. It overwrites the scratch map and so must follow the copying above.
        LoadMixed(M, *Map);
        M.Expanded = SearchPath(M.Start, M.Finish, *Map).Expanded;
        Maps.push_back(std::move(M));
    }
    return Maps;
}

} // namespace

const std::vector<TMixedMap>& MixedMaps() {
    static const std::vector<TMixedMap> Maps = MakeMixedMaps();
    return Maps;
}

// M.Terrain must hold MapSize * MapSize bytes, as i runs through them without a check. The terrain
// goes in after InitMap, and the reset comes last, on the finished terrain.
void LoadMixed(const TMixedMap& M, TMap& Map) {
    TGridPoint Start, Finish;
    InitMap(Map, Start, Finish);
    std::size_t i = 0;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y)
            SetTerrain(Map[X][Y], M.Terrain[i++]);
    ResetForSearch(Map);
}
