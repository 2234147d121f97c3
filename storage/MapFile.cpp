// SPDX-License-Identifier: MIT
#include "MapFile.h"

#include "FileError.h"
#include "FileReader.h"
#include "SafeFile.h"

#include <string>

namespace {

// Converts between a TMap and the fixed byte layout of a map file, and loads and saves such files.
// Each decoder runs CheckMapBytes before ReadCells, which tests nothing itself, so bad input is
// refused before an output is touched. ReadCells passes the codes to a callback that fills the
// map, the terrain codes or both. Saving clears the search marks in the encoded bytes, so the map
// in memory keeps them.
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
            // Cell (2, 1) starts at (1 * 56 + 0) * 2 = 112: its terrain goes to byte 112 and its
            // mark to byte 113.
            Bytes[CellOffset(X, Y)] = Map[X][Y].Terrain;
            Bytes[CellOffset(X, Y) + 1] = Map[X][Y].Mark;
        }
    return Bytes;
}

namespace {

// Every byte checked first, so that a bad one changes nothing; the check runs
// over all of them without a branch and only a failure looks for the first.
void CheckMapBytes(std::string_view Bytes, const std::string& Path) {
    // Longer input passes, and what follows the first MapFileSize bytes is ignored.
    if (Bytes.size() < MapFileSize)
        throw EInOutError(TFileCode::ReadBeyondEndOfFile, Path, TFileStage::Read);
    const auto* const Data = reinterpret_cast<const unsigned char*>(Bytes.data());
    unsigned Bad = 0;
    // Taking 1 from the mark as an unsigned char turns 0 into 255, so a single comparison refuses
    // both 0 and values above LastMark.
    for (std::size_t At = 0; At < MapFileSize; At += 2)
        Bad |= static_cast<unsigned>(Data[At] > LastTerrain) |
               static_cast<unsigned>(static_cast<unsigned char>(Data[At + 1] - 1) >= LastMark);
    if (Bad == 0)
        return;
    for (std::size_t At = 0; At < MapFileSize; At += 2) {
        // Terrain is tested before the mark of the same cell, so the offset reported is the lowest
        // bad one.
        if (Data[At] > LastTerrain)
            RefuseByte(Path, At, Data[At], "terrain");
        if (Data[At + 1] == 0 || Data[At + 1] > LastMark)
            RefuseByte(Path, At + 1, Data[At + 1], "mark");
    }
}

// Hands each checked cell's codes to Cell(X, Y, Terrain, Mark) and finds both points.
template <class TEachCell>
void ReadCells(std::string_view Bytes, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               TEachCell&& Cell) {
    const auto* const Data = reinterpret_cast<const unsigned char*>(Bytes.data());
    // Both points are gathered in locals, so a point without a mark in the file ends as NoPoint
    // instead of keeping the caller's old value.
    TGridPoint Start = NoPoint;
    TGridPoint Finish = NoPoint;
    for (int X = 1; X <= MapSize; ++X)
        for (int Y = 1; Y <= MapSize; ++Y) {
            const std::size_t At = CellOffset(X, Y);
            const std::uint8_t Mark = Data[At + 1];
            Cell(X, Y, Data[At], Mark);
            // Later cells win, as they would reading the file in order.
            if (Mark == mkStart)
                Start = {X, Y};
            else if (Mark == mkFinish)
                Finish = {X, Y};
        }
    StartPoint = Start;
    FinishPoint = Finish;
}

// Puts the checked bytes into the map, and each terrain code into Terrain(X, Y).
template <class TEachTerrain>
void PutMapBytes(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
                 TEachTerrain&& Terrain) {
    ReadCells(Bytes, StartPoint, FinishPoint,
              [&](int X, int Y, std::uint8_t Code, std::uint8_t Mark) {
                  TCell& C = Map[X][Y];
                  // The file holds no cost, so the terrain is set through SetTerrain rather than
                  // by a plain assignment, to keep Cost in step with it.
                  SetTerrain(C, Code);
                  // Copied as it stands: with two start marks the earlier cell keeps its mark,
                  // though StartPoint names the later one.
                  C.Mark = Mark;
                  Terrain(X, Y, Code);
              });
}

} // namespace

void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               const std::string& Path) {
    // Must come first, as the step after it indexes the bytes without looking at their length.
    CheckMapBytes(Bytes, Path);
    PutMapBytes(Bytes, Map, StartPoint, FinishPoint, [](int, int, std::uint8_t) {});
}

void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               TTerrainCodes& Terrain, const std::string& Path) {
    CheckMapBytes(Bytes, Path);
    PutMapBytes(Bytes, Map, StartPoint, FinishPoint, [&Terrain](int X, int Y, std::uint8_t Code) {
        Terrain[CellIndex({X, Y})] = Code;
    });
}

void DecodeMapTerrain(std::string_view Bytes, TTerrainCodes& Terrain, TGridPoint& StartPoint,
                      TGridPoint& FinishPoint, const std::string& Path) {
    CheckMapBytes(Bytes, Path);
    ReadCells(Bytes, StartPoint, FinishPoint,
              [&Terrain](int X, int Y, std::uint8_t Code, std::uint8_t) {
                  Terrain[CellIndex({X, Y})] = Code;
              });
}

TMapBytes SavedMapBytes(const TMap& Map) {
    TMapBytes Bytes = EncodeMap(Map);
    // Marks sit at the odd offsets. Starting at 0 or stepping by 1 would test terrain codes as if
    // they were marks.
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
    // A shorter file comes back as fewer bytes without an error here; DecodeMap then throws
    // ReadBeyondEndOfFile before it changes the map.
    const std::string Bytes = ReadRegularFilePrefix(Path, MapFileSize);
    DecodeMap(Bytes, Map, StartPoint, FinishPoint, Path);
}
