// SPDX-License-Identifier: MIT
// The picture the window shows for a map, as a PNG or a GIF file.
#pragma once

#include "PathFinder.h"

#include <optional>
#include <string>

enum class TPictureFormat { Png, Gif };

// The format a picture's name asks for by its ending, .png or .gif in any
// case; none for any other name.
std::optional<TPictureFormat> PictureFormatOf(const std::string& Name);

// The picture file's bytes; FitSize, when above 0, scales a PNG picture down to
// fit FitSize x FitSize pixels. Throws EInOutError naming Path when the picture
// cannot be encoded.
std::string PictureBytes(const TMap& Map, const std::string& Path, TPictureFormat Format,
                         int FitSize = 0);
