// The picture the window shows for a map, as a PNG file.
#pragma once

#include "PathFinder.h"

#include <string>

// Throws EInOutError when the file cannot be written.
void WritePicturePng(const TMap& Map, const std::string& Path);
