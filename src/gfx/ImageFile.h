// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/PixelBuffer.h"

class ImageDecoder;

// The largest side of a texture buffer.
constexpr unsigned MAX_BUFFER_WIDTH = 1024;
constexpr unsigned MAX_BUFFER_HEIGHT = 1024;

// 1 when n < 2, otherwise the smallest power of two >= n.
unsigned Power2Ceiling(unsigned n);
float clamp(float x, float lo, float hi);

// An image file from the "Images" folder being turned into pixels: found by
// name, read whole into memory, described without decoding, then decoded into
// a power-of-two buffer (at most 1024 a side) that it fills, bottom row first.
class ImageFile : public PixelBuffer {
public:
    ImageFile() = default;
    ~ImageFile();

    // A new image on which SetImageWithName succeeded, or null.
    static ImageFile* imageWithName(const char* name);

    // Finds name in the "Images" folder and describes it; false when missing
    // or not an image the decoder knows.
    bool SetImageWithName(const char* name);
    // Reset, remember the file, then SetImageInfo.
    bool SetImageFromFile(const std::string& path);
    // Reads the image's size and format code without decoding its pixels.
    bool SetImageInfo();
    // Reads the whole file into image_data.
    bool LoadImageData();
    // Opens a decoder on image_data.
    bool CreateImportRefFromData(const std::vector<unsigned char>& data);
    // Points the decoder at the buffer; with scale, the image is scaled to
    // fill the buffer and mirrored so that its bottom row comes first.
    bool SetImportTargetWithScale(bool scale);
    // Sizes the buffer for the image and decodes into it (depth 32 only).
    bool CreateImageWithBitdepth(unsigned char depth);
    void ReleaseImageData();
    void ReleaseImageBuffer();
    void Reset();

    uint32_t image_type = 0;                  // four-character format code, e.g. 'JPEG'
    FloatSize image_size;                     // the image's own size in pixels
    bool image_loaded = false;                // the last decode into the buffer succeeded
    std::string load_fs;                      // full path of the file found by name
    unsigned image_data_size = 0;             // bytes in image_data
    std::unique_ptr<ImageDecoder> import_ref; // null when no decoder is open
    std::vector<unsigned char> image_data;    // the whole file

private:
    bool m_fScaleToBuffer = false;
};
