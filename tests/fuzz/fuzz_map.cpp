// SPDX-License-Identifier: MIT
// Arbitrary bytes as a map file: the reader must refuse them cleanly or give a map
// on which the Find command and the picture work and every invariant holds.
#include "FileError.h"
#include "MapFile.h"
#include "MapView.h"
#include "SearchReport.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

void Check(bool Holds) {
    if (!Holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static const auto Owner = std::make_unique<TMap>();
    TMap& Map = *Owner;
    TGridPoint Start = NoPoint, Finish = NoPoint;
    InitMap(Map, Start, Finish);
    Map[7][7].G = 2.5; // a load replaces Terrain, Mark and Cost only

    const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
    try {
        DecodeMap(Bytes, Map, Start, Finish);
    } catch (const EInOutError&) {
        // Refused: nothing of the grid may have changed.
        for (int X = 1; X <= MapSize; ++X)
            for (int Y = 1; Y <= MapSize; ++Y)
                Check(Map[X][Y].Terrain == trFree && Map[X][Y].Mark == mkNone);
        Check(PointsEqual(Start, NoPoint) && PointsEqual(Finish, NoPoint));
        return 0;
    }
    const TMapBytes Encoded = EncodeMap(Map);
    Check(Bytes.substr(0, MapFileSize) ==
          std::string_view(reinterpret_cast<const char*>(Encoded.data()), Encoded.size()));
    Check(Map[7][7].G == 2.5);
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const TCell& C = Map[X][Y];
            Check(C.Terrain <= LastTerrain && C.Mark >= mkPath && C.Mark <= LastMark);
            Check(C.Cost == TerrainCosts[C.Terrain]);
        }
    for (int i = 0; i <= MapSize + 1; ++i)
        Check(Map[i][0].Terrain == trWall && Map[0][i].Terrain == trWall &&
              Map[i][MapSize + 1].Terrain == trWall && Map[MapSize + 1][i].Terrain == trWall);

    if (!PointsEqual(Start, NoPoint) && !PointsEqual(Finish, NoPoint)) {
        const TFindResult R = RunFind(Map, Start, Finish);
        Check(R.Lines.size() == 3);
        Check(Map[Start.X][Start.Y].Mark == mkStart);
        if (R.Found) {
            // The walk from the finish reaches the start in exactly PathLength moves.
            TGridPoint P = Finish;
            for (int Moves = 0; Moves < R.PathLength; ++Moves) {
                P = Map[P.X][P.Y].Parent;
                Check(!PointsEqual(P, NoPoint));
            }
            Check(PointsEqual(P, Start));
        }
    }
    const TPixelBuffer Picture = RenderMapPicture(Map);
    Check(Picture.Width() == PictureSize && Picture.Height() == PictureSize);
    return 0;
}
