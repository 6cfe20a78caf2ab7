// SPDX-License-Identifier: MIT
// The image decoder on any bytes: the header read that decides what to
// refuse, then a decode into a buffer of the image's own size (the common
// path, straight into place) and into a small one (the scaling path).
#include "platform/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<ImageDecoder> decoder(ImageDecoder::Open(data, size));
    if (!decoder)
        return 0;
    const int width = decoder->Width();
    const int height = decoder->Height();
    if (width <= 0 || height <= 0 || width > ImageDecoder::kMaxImageSide || height > ImageDecoder::kMaxImageSide)
        __builtin_trap(); // Open promised a size within the limits
    // Whole-size decodes of the largest images would only slow the fuzzer.
    if (size_t(width) * size_t(height) <= size_t(1) << 20) {
        std::vector<unsigned char> same(size_t(width) * height * 4);
        decoder->Draw(same.data(), width, height, true);
    }
    std::vector<unsigned char> small(16 * 8 * 4);
    decoder->Draw(small.data(), 16, 8, true);
    decoder->Draw(small.data(), 16, 8, false);
    return 0;
}
