// SPDX-License-Identifier: MIT
#include "MapFile.h"

#include "FileError.h"
#include "FileReader.h"
#include "SafeFile.h"

#include <string>

namespace {

[[noreturn]] void RefuseByte(const std::string& Path, std::size_t Offset, unsigned Value,
                             const char* What) {
    throw EInOutError(TFileCode::InvalidMapByte, Path, TFileStage::Read, 0,
                      "byte " + std::to_string(Value) + " at offset " + std::to_string(Offset) +
                          " is not a " + What + " code");
}

} // namespace

TMapBytes EncodeMap(const TMap& Map) {
    TMapBytes Bytes{};
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            Bytes[CellOffset(X, Y)] = Map[X][Y].Terrain;
            Bytes[CellOffset(X, Y) + 1] = Map[X][Y].Mark;
        }
    return Bytes;
}

void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               const std::string& Path) {
    if (Bytes.size() < MapFileSize)
        throw EInOutError(TFileCode::ReadBeyondEndOfFile, Path, TFileStage::Read);
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::size_t At = CellOffset(X, Y);
            const auto Terrain = static_cast<unsigned char>(Bytes[At]);
            const auto Mark = static_cast<unsigned char>(Bytes[At + 1]);
            if (Terrain > LastTerrain)
                RefuseByte(Path, At, Terrain, "terrain");
            if (Mark == 0 || Mark > LastMark)
                RefuseByte(Path, At + 1, Mark, "mark");
            // Later cells win, as they would reading the file in order.
            if (Mark == mkStart)
                Start = {X, Y};
            else if (Mark == mkFinish)
                Finish = {X, Y};
        }
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::size_t At = CellOffset(X, Y);
            TCell& C = Map[X][Y];
            SetTerrain(C, static_cast<std::uint8_t>(Bytes[At]));
            C.Mark = static_cast<unsigned char>(Bytes[At + 1]);
        }
    StartPoint = Start;
    FinishPoint = Finish;
}

TMapBytes SavedMapBytes(const TMap& Map) {
    TMapBytes Bytes = EncodeMap(Map);
    for (std::size_t At = 1; At < Bytes.size(); At += 2)
        if (IsSearchMark(Bytes[At]))
            Bytes[At] = mkNone;
    return Bytes;
}

void SaveMapFile(const std::string& Path, const TMap& Map) {
    const TMapBytes Bytes = SavedMapBytes(Map);
    WriteFileSafely(Path,
                    std::string_view(reinterpret_cast<const char*>(Bytes.data()), Bytes.size()));
}

void LoadMapFile(const std::string& Path, TMap& Map, TGridPoint& StartPoint,
                 TGridPoint& FinishPoint) {
    const std::string Bytes = ReadRegularFilePrefix(Path, MapFileSize);
    DecodeMap(Bytes, Map, StartPoint, FinishPoint, Path);
}
