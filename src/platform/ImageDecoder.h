// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes an image file held in memory: JPEG through libjpeg and PNG
// through libpng, told apart by their signatures; every other format is
// refused. Opening reads the header only, so an image too large to decode
// costs no pixel memory, and Draw decodes the pixels once.
class ImageDecoder {
public:
    // The largest side of an image the game reads (its own are 1024 at most).
    static constexpr int kMaxImageSide = 4096;

    // A decoder on the bytes of a whole image file, or null when the bytes
    // are no JPEG or PNG, its header cannot be read or it is larger than
    // kMaxImageSide on a side. The bytes are not copied: they must outlive
    // the decoder.
    static ImageDecoder* Open(const unsigned char* data, size_t size);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    int Width() const;
    int Height() const;
    // Four-character code of the format in reading order: 'JPEG' or 'PNGf'.
    uint32_t FormatCode() const;

    // Decodes into bgra, width x height pixels of bytes blue, green, red,
    // alpha (opaque where the image has no alpha). With scaleToFill the image
    // is scaled (bilinear) to cover the whole buffer and the first row
    // written is the image's bottom row; without it the image is copied 1:1
    // from the top-left corner, top row first, and clipped. False when the
    // file is damaged (a truncated file counts as damaged).
    bool Draw(unsigned char* bgra, int width, int height, bool scaleToFill);

private:
    ImageDecoder() = default;
    struct Impl;
    Impl* m_pimpl = nullptr;
};
