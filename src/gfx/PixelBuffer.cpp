// SPDX-License-Identifier: MIT
#include "gfx/PixelBuffer.h"

#include "sys/Log.h"

#include <cstdlib>

// Allocates and frees an image's pixel block; freeing nulls the pointer, so freeing again does
// nothing.
PixelBuffer::~PixelBuffer() { FreeImageBuffer(); }

bool PixelBuffer::CreateImageBuffer(FloatSize size, unsigned char depth)
{
    FreeImageBuffer();
    // 512 pixels at 32 bits make 2048 bytes a row.
    const unsigned rowBytes = unsigned(size.width) * depth / 8;
    const unsigned memorySize = unsigned(size.height) * rowBytes;
    // malloc(0) may return null, which would pass for a failure.
    buffer_ptr = static_cast<unsigned char*>(std::malloc(memorySize > 0 ? memorySize : 1));
    if (!buffer_ptr) {
        LogLine("buffer malloc failed");
        return false;
    }
    buffer_memory_size = memorySize;
    buffer_size = size;
    buffer_bitdepth = depth;
    return true;
}

void PixelBuffer::FreeImageBuffer()
{
    std::free(buffer_ptr);
    buffer_ptr = nullptr;
}
