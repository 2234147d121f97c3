// SPDX-License-Identifier: MIT
// Arbitrary text as a benchmark map and as a scenario file: either it is read, and
// then every cell is one of the three terrains it may become and the window cut
// from it is a sound map, or it is refused with a line and a column in the text.
#include "BenchmarkMap.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void Check(bool Condition) {
    if (!Condition)
        std::abort();
}

int LineCount(std::string_view Text) {
    int Lines = 1;
    for (const char C : Text)
        Lines += C == '\n';
    return Lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
    const int Lines = LineCount(Text);
    try {
        const TBenchmarkMap M = ParseBenchmarkMap(Text);
        Check(M.Width >= 1 && M.Height >= 1);
        Check(M.Terrain.size() == static_cast<std::size_t>(M.Width) * M.Height);
        for (const std::uint8_t T : M.Terrain)
            Check(T == trFree || T == trWall || T == SwampTerrain);
        static const auto Map = std::make_unique<TMap>();
        CutWindow(M, {M.Width, M.Height}, *Map);
        Check(Map->at(1).at(1).Terrain == M.At(M.Width - 1, M.Height - 1));
        for (int I = 0; I <= MapSize + 1; ++I)
            Check(Map->at(I).at(0).Terrain == trWall && Map->at(0).at(I).Terrain == trWall);
    } catch (const EFormatError& E) {
        Check(E.Line >= 1 && E.Line <= Lines + 1 && E.Column >= 0);
    }
    try {
        for (const TScenario& S : ParseScenarios(Text)) {
            Check(S.Line >= 2 && S.Line <= Lines);
            Check(S.Start.X >= 0 && S.Start.X < S.MapWidth && S.Goal.Y >= 0 &&
                  S.Goal.Y < S.MapHeight);
        }
    } catch (const EFormatError& E) {
        Check(E.Line >= 1 && E.Line <= Lines + 1 && E.Column >= 0);
    }
    return 0;
}
