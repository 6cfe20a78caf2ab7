// SPDX-License-Identifier: MIT
#include "platform/PngEncoder.h"

#include <png.h>

#include <csetjmp>

namespace {

// Turns raw 8-bit RGB or RGBA pixels into a PNG through libpng, passing the file on as it is made.
// The caller's sink travels through libpng as its io pointer, and each piece of output comes back
// to this callback. A refused piece raises a libpng error, which jumps to the setjmp in the
// encoder, where the structs are freed and false is returned. The version returning a vector runs
// the same encoder with a sink that appends.
void WriteToSink(png_structp png, png_bytep data, size_t length)
{
    const PngSink& sink = *static_cast<const PngSink*>(png_get_io_ptr(png));
    if (!sink(data, length))
        png_error(png, "write failed");
}

// Without one, libpng would flush its io pointer as a FILE.
void FlushNothing(png_structp) {}

} // namespace

bool EncodePng(const PngPixels& pixels, bool fInterlaced, const PngSink& sink)
{
    if (pixels.width <= 0 || pixels.height <= 0 || (pixels.channels != 3 && pixels.channels != 4) || !pixels.data)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const size_t rowBytes = size_t(pixels.width) * size_t(pixels.channels);
    // Built before the setjmp, so a jump back from libpng lands where the vector still exists and
    // is destroyed normally.
    std::vector<png_bytep> rows(size_t(pixels.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(pixels.data + y * rowBytes);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, const_cast<PngSink*>(&sink), WriteToSink, FlushNothing);
    png_set_IHDR(png, info, png_uint_32(pixels.width), png_uint_32(pixels.height), 8,
                 pixels.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 fInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::vector<unsigned char> EncodePng(const PngPixels& pixels, bool fInterlaced)
{
    std::vector<unsigned char> bytes;
    const bool fEncoded = EncodePng(pixels, fInterlaced, [&bytes](const unsigned char* data, size_t length) {
        bytes.insert(bytes.end(), data, data + length);
        return true;
    });
    // The sink may have taken some pieces before the failure; an incomplete file is not handed
    // out.
    if (!fEncoded)
        bytes.clear();
    return bytes;
}
