// SPDX-License-Identifier: MIT
#include "Render.h"

#include "FileError.h"
#include "MapView.h"
#include "Png.h"
#include "SearchAnimation.h"
#include "Shrink.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

// Picks a picture format from a file name's ending and turns a map into that format's bytes in
// memory; writing them is left to the caller. The ending matches in any case but needs something
// before it: "A.PNG" is a PNG, while ".png" alone has no format.
std::optional<TPictureFormat> PictureFormatOf(const std::string& Name) {
    const auto EndsWith = [&Name](const char* Ending) {
        const std::string E(Ending);
        return Name.size() > E.size() &&
               std::equal(E.rbegin(), E.rend(), Name.rbegin(), [](char A, char B) {
                   return A == std::tolower(static_cast<unsigned char>(B));
               });
    };
    if (EndsWith(".png"))
        return TPictureFormat::Png;
    if (EndsWith(".gif"))
        return TPictureFormat::Gif;
    return std::nullopt;
}

std::string PictureBytes(const TMap& Map, const std::string& Path, TPictureFormat Format,
                         int FitSize) {
    std::string Bytes;
    try {
        // FitSize has no effect on a GIF; a PNG is shrunk before it is encoded.
        if (Format == TPictureFormat::Gif)
            Bytes = StillGif(Map);
        else if (FitSize > 0)
            Bytes = EncodePng(ShrinkToFit(RenderMapPicture(Map), FitSize));
        else
            Bytes = EncodePng(RenderMapPicture(Map));
    } catch (const std::runtime_error& E) { // the encoder gave up, for want of memory
        throw EInOutError(TFileCode::CannotEncode, Path, TFileStage::Write, 0, E.what());
    }
    return Bytes;
}
