// SPDX-License-Identifier: MIT
#include "Png.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <vector>

namespace {

struct TSink {
    std::string* Out;
    bool OutOfMemory;
};

// libpng reports its errors by longjmp; nothing of ours with a destructor may
// live in the frames it jumps over, so a failed append is only noted here and
// the jump made after the exception is gone.
void AppendBytes(png_structp Png, png_bytep Data, png_size_t Length) {
    auto* Sink = static_cast<TSink*>(png_get_io_ptr(Png));
    try {
        Sink->Out->append(reinterpret_cast<const char*>(Data), Length);
    } catch (const std::bad_alloc&) {
        Sink->OutOfMemory = true;
    }
    if (Sink->OutOfMemory)
        png_error(Png, "out of memory");
}

void FlushNothing(png_structp) {}

// Quiet: the caller reports the failure in its own words.
void OnError(png_structp Png, png_const_charp) {
    png_longjmp(Png, 1);
}
void OnWarning(png_structp, png_const_charp) {}

// Only plain values live here, none changed after setjmp, so the jump back
// leaves nothing undefined.
bool Encode(const TPixelBuffer& Picture, TSink& Sink, png_bytep Row) {
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (Png == nullptr)
        return false;
    png_infop Info = png_create_info_struct(Png);
    if (Info == nullptr) {
        png_destroy_write_struct(&Png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(Png))) {
        png_destroy_write_struct(&Png, &Info);
        return false;
    }
    png_set_write_fn(Png, &Sink, AppendBytes, FlushNothing);
    png_set_IHDR(Png, Info, static_cast<png_uint_32>(Picture.Width()),
                 static_cast<png_uint_32>(Picture.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(Png, Info);
    for (int Y = 0; Y < Picture.Height(); ++Y) {
        const TPixel* Source = Picture.Row(Y);
        png_bytep Out = Row;
        for (int X = 0; X < Picture.Width(); ++X) {
            *Out++ = RedOf(Source[X]);
            *Out++ = GreenOf(Source[X]);
            *Out++ = BlueOf(Source[X]);
        }
        png_write_row(Png, Row);
    }
    png_write_end(Png, nullptr);
    png_destroy_write_struct(&Png, &Info);
    return true;
}

} // namespace

std::string EncodePng(const TPixelBuffer& Picture) {
    std::string Out;
    std::vector<png_byte> Row(static_cast<std::size_t>(Picture.Width()) * 3 + 1);
    TSink Sink{&Out, false};
    if (Picture.Width() == 0 || Picture.Height() == 0 || !Encode(Picture, Sink, Row.data()))
        throw EPngError("the picture could not be encoded as PNG");
    return Out;
}
