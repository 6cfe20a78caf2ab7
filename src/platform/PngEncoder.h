// SPDX-License-Identifier: MIT
#pragma once

// The one PNG encoder, for the screenshots and the asset generator alike.
// It sees neither SDL nor GL, so the generator, which runs at build time
// and links nothing else of the game's, builds it as a library of its own.

#include <cstddef>
#include <functional>
#include <vector>

// 8-bit pixels, rows top first with no padding: 3 channels (RGB) or 4 (RGBA).
struct PngPixels {
    int width = 0;
    int height = 0;
    int channels = 3;
    const unsigned char* data = nullptr;
};

// Takes the next piece of the file; false stops the encoding.
using PngSink = std::function<bool(const unsigned char* bytes, size_t length)>;

// Encodes the pixels (Adam7-interlaced when asked), handing the file to sink
// piece by piece as it is made. False when the pixels are not a picture
// (no size, another channel count) or sink refused a piece.
bool EncodePng(const PngPixels& pixels, bool fInterlaced, const PngSink& sink);
// The whole file's bytes; empty on failure.
std::vector<unsigned char> EncodePng(const PngPixels& pixels, bool fInterlaced);
