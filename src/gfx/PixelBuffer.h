// SPDX-License-Identifier: MIT
#pragma once

#include "text/FloatSize.h"

// Pixel memory for a decoded image. At 32 bits per pixel each pixel is the
// bytes blue, green, red, alpha; rows are width * 4 bytes with no padding and
// the first row in memory is the bottom row of the image, which is the order
// glTexImage2D expects for t = 0 at the bottom.
class PixelBuffer {
public:
    PixelBuffer() = default;
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Allocates size.width x size.height pixels of depth bits, uninitialised.
    // Logs "buffer malloc failed" and returns false when memory is short.
    bool CreateImageBuffer(FloatSize size, unsigned char depth);

    FloatSize buffer_size;               // pixels
    unsigned buffer_bitdepth = 0;        // bits per pixel
    unsigned buffer_memory_size = 0;     // bytes in buffer_ptr
    unsigned char* buffer_ptr = nullptr; // owned

protected:
    // Frees the pixels; the size and depth keep their old values.
    void FreeImageBuffer();
};
