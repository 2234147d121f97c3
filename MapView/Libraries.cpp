// SPDX-License-Identifier: MIT
#include "Libraries.h"

#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <string>

std::vector<std::pair<std::string, std::string>> ImageLibraryVersions() {
    // giflib tells its version only as it was built against.
    const std::string Gif = std::to_string(GIFLIB_MAJOR) + "." + std::to_string(GIFLIB_MINOR) +
                            "." + std::to_string(GIFLIB_RELEASE);
    return {{"libpng", png_get_libpng_ver(nullptr)}, {"giflib", Gif}, {"zlib", zlibVersion()}};
}
