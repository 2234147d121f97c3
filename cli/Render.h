// The picture the window shows for a map, as a PNG or a GIF file.
#pragma once

#include "PathFinder.h"

#include <optional>
#include <string>

enum class TPictureFormat { Png, Gif };

// The format a picture's name asks for by its ending, .png or .gif in any
// case; none for any other name.
std::optional<TPictureFormat> PictureFormatOf(const std::string& Name);

// FitSize, when above 0, scales a PNG picture down to fit FitSize x FitSize
// pixels. Throws EInOutError when the file cannot be written.
void WritePicture(const TMap& Map, const std::string& Path, TPictureFormat Format, int FitSize = 0);
