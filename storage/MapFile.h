// SPDX-License-Identifier: MIT
// The map file: 6272 bytes, no header, two bytes (Terrain, Mark) per field cell,
// X = 1..56 outer and Y = 1..56 inner, so cell (X, Y) starts at byte
// ((X - 1) * 56 + (Y - 1)) * 2.
#pragma once

#include "PathFinder.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t MapFileSize = 2 * FieldCellCount;
using TMapBytes = std::array<unsigned char, MapFileSize>;

constexpr std::size_t CellOffset(int X, int Y) {
    return static_cast<std::size_t>(((X - 1) * MapSize + (Y - 1)) * 2);
}

TMapBytes EncodeMap(const TMap& Map);

// Checks every byte, then replaces Terrain, Mark and Cost of every field cell and
// both points; a start or finish that no cell carries becomes NoPoint. On a bad
// byte it throws EInOutError naming the offset and value, and changes nothing.
// Path names the file in that message.
void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               const std::string& Path = std::string());
// The same, with each field cell's terrain code put into Terrain as well (the
// frame's codes are left as they are).
void DecodeMap(std::string_view Bytes, TMap& Map, TGridPoint& StartPoint, TGridPoint& FinishPoint,
               TTerrainCodes& Terrain, const std::string& Path);

// The same checks, with each field cell's terrain code put into Terrain alone (the
// frame's codes are left as they are) and both points: for a search on a grid of
// the field, which never reads the map's cells.
void DecodeMapTerrain(std::string_view Bytes, TTerrainCodes& Terrain, TGridPoint& StartPoint,
                      TGridPoint& FinishPoint, const std::string& Path);

// The bytes a save writes: the map with every search mark as mkNone.
TMapBytes SavedMapBytes(const TMap& Map);

// Writes SavedMapBytes through WriteFileSafely. Throws EInOutError.
void SaveMapFile(const std::string& Path, const TMap& Map);

// Reads the first 6272 bytes of a regular file and decodes them; a map is
// changed only when the whole load succeeds. A FIFO, a device or a folder is
// refused without being read, so a load never waits for a writer. Throws
// EInOutError.
void LoadMapFile(const std::string& Path, TMap& Map, TGridPoint& StartPoint,
                 TGridPoint& FinishPoint);
