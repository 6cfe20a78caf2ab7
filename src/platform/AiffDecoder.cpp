// SPDX-License-Identifier: MIT
#include "platform/AiffDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Turns an AIFF or AIFF-C file in memory into interleaved 16-bit samples. DecodeAiff checks the
// form header, then walks the chunks, taking the format from COMM through ReadCommon and the
// position of the sample bytes from SSND, in whichever order they come. Only after the walk are
// the format's limits checked and the samples converted. Numbers in the file are big-endian, and
// each failure goes through Fail, which records the reason and returns false.
uint32_t BigEndian32(const unsigned char* pb) { return uint32_t(pb[0]) << 24 | pb[1] << 16 | pb[2] << 8 | pb[3]; }
uint16_t BigEndian16(const unsigned char* pb) { return uint16_t(pb[0] << 8 | pb[1]); }

bool Fail(std::string* pwhy, const char* why)
{
    if (pwhy)
        *pwhy = why;
    return false;
}

// The sample rate is an 80-bit IEEE extended float: sign and 15-bit
// exponent, then a 64-bit mantissa with its integer bit explicit.
double ExtendedToDouble(const unsigned char* pb)
{
    const int exponent = (pb[0] & 0x7F) << 8 | pb[1];
    uint64_t mantissa = 0;
    for (int i = 2; i < 10; ++i)
        mantissa = mantissa << 8 | pb[i];
    if (exponent == 0x7FFF || mantissa == 0)
        return 0.0; // infinity, not-a-number and zero are no rate alike
    // The mantissa counts as an integer here, so its 63 fraction bits come off the exponent along
    // with the bias of 16383. For 44100 the exponent field is 16398, which scales a mantissa of
    // about 1.3458 by 2 to the 15th.
    const double value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (pb[0] & 0x80) ? -value : value;
}

struct Layout {
    int channels = 0;
    uint32_t frames = 0;
    int bits = 0;
    double rate = 0.0;
    bool littleEndian = false;
};

bool ReadCommon(const unsigned char* pb, uint32_t cb, bool aifc, Layout* playout, std::string* pwhy)
{
    // The fixed fields take 2 + 4 + 2 + 10 = 18 bytes, and AIFF-C adds a four-byte compression
    // type, so this check keeps the reads below inside the chunk.
    if (cb < 18 || (aifc && cb < 22))
        return Fail(pwhy, "short COMM chunk");
    playout->channels = int16_t(BigEndian16(pb));
    playout->frames = BigEndian32(pb + 2);
    playout->bits = int16_t(BigEndian16(pb + 6));
    playout->rate = ExtendedToDouble(pb + 8);
    if (!aifc)
        return true;
    const unsigned char* compression = pb + 18;
    if (std::memcmp(compression, "sowt", 4) == 0)
        playout->littleEndian = true;
    else if (std::memcmp(compression, "NONE", 4) != 0 && std::memcmp(compression, "twos", 4) != 0)
        return Fail(pwhy, "compressed samples");
    return true;
}

} // namespace

bool DecodeAiff(const unsigned char* data, size_t size, PcmSamples* ppcm, std::string* pwhy)
{
    if (size < 12 || std::memcmp(data, "FORM", 4) != 0)
        return Fail(pwhy, "not an AIFF file");
    const bool aifc = std::memcmp(data + 8, "AIFC", 4) == 0;
    if (!aifc && std::memcmp(data + 8, "AIFF", 4) != 0)
        return Fail(pwhy, "not an AIFF file");
    // A form longer than the file is a file cut short: read what is there.
    const size_t end = std::min(size, size_t(BigEndian32(data + 4)) + 8);

    Layout layout;
    bool haveCommon = false;
    const unsigned char* psamples = nullptr;
    size_t cbSamples = 0;
    size_t at = 12;
    while (at + 8 <= end) {
        const unsigned char* pchunk = data + at;
        const uint32_t cbChunk = BigEndian32(pchunk + 4);
        // A chunk cut short is clipped to the bytes present. The loop condition guarantees the
        // 8-byte header fits, so the subtraction cannot wrap.
        const size_t cbHere = std::min(size_t(cbChunk), end - at - 8);
        if (std::memcmp(pchunk, "COMM", 4) == 0) {
            if (!ReadCommon(pchunk + 8, uint32_t(cbHere), aifc, &layout, pwhy))
                return false;
            haveCommon = true;
        } else if (std::memcmp(pchunk, "SSND", 4) == 0 && cbHere >= 8) {
            // The chunk's data opens with an offset and a block size of four bytes each, so
            // samples start 16 bytes past the chunk start, plus the offset. With cbHere = 108 and
            // offset 0, 100 bytes of samples remain.
            const uint32_t offset = BigEndian32(pchunk + 8);
            if (offset <= cbHere - 8) {
                psamples = pchunk + 16 + offset;
                cbSamples = cbHere - 8 - offset;
            }
        }
        // Chunks are padded to an even length.
        at += 8 + size_t(cbChunk) + (cbChunk & 1);
    }
    if (!haveCommon)
        return Fail(pwhy, "no COMM chunk");
    if (layout.channels < 1 || layout.channels > kMaxAiffChannels)
        return Fail(pwhy, "unsupported channel count");
    if (layout.bits < 1 || layout.bits > 32)
        return Fail(pwhy, "unsupported sample size");
    if (!(layout.rate >= kMinAiffRate && layout.rate <= kMaxAiffRate))
        return Fail(pwhy, "unsupported sample rate");

    // Samples are whole bytes, left-justified, so the first two bytes in
    // significance hold the 16 bits kept.
    const size_t cbSample = size_t(layout.bits + 7) / 8;
    const size_t cbFrame = cbSample * size_t(layout.channels);
    // The smaller count wins and a partial last frame is dropped: 10 bytes at 4 a frame give 2
    // frames. Without a usable SSND chunk this is 0, so the null psamples is never read.
    const size_t frames = std::min(size_t(layout.frames), cbSamples / cbFrame);
    if (frames == 0)
        return Fail(pwhy, "no samples");

    // The output is first touched here, so a failed decode leaves it as it was.
    ppcm->channels = layout.channels;
    ppcm->rate = int(std::lround(layout.rate));
    ppcm->samples.resize(frames * size_t(layout.channels));
    const unsigned char* pb = psamples;
    for (int16_t& sample : ppcm->samples) {
        // A single byte becomes the high half of the value. For wider samples the low bytes are
        // dropped: a little-endian 24-bit sample stored as 01 02 03 gives 0x0302.
        uint16_t value;
        if (cbSample == 1)
            value = uint16_t(pb[0] << 8);
        else if (layout.littleEndian)
            value = uint16_t(pb[cbSample - 1] << 8 | pb[cbSample - 2]);
        else
            value = BigEndian16(pb);
        sample = int16_t(value);
        pb += cbSample;
    }
    return true;
}
