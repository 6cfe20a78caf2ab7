// SPDX-License-Identifier: MIT
// The effect decoder on files built byte by byte: every sample layout it
// reads, files cut short, and the ones it must refuse.

#include "platform/AiffDecoder.h"
#include "support/AiffBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands the decoder a file held in a std::string, the form in which the aiff helpers build it. The
// size goes along explicitly because the bytes contain zeros, and the cast is needed since the
// string stores plain char. The result and the reason for a refusal go straight back to the
// caller.
bool Decode(const std::string& bytes, PcmSamples* ppcm, std::string* pwhy)
{
    return DecodeAiff(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ppcm, pwhy);
}

// Fields not set here, such as the frame count, keep the defaults of aiff::Layout. A null
// compression stands for plain AIFF, while a four-letter code selects AIFF-C. The rate is a double
// so that a case can carry a fraction.
aiff::Layout MakeLayout(int channels, int bits, double rate, const char* compression = nullptr)
{
    aiff::Layout layout;
    layout.channels = channels;
    layout.bits = bits;
    layout.rate = rate;
    layout.compression = compression;
    return layout;
}

// Writes each case's samples in its own layout, decodes the file and compares the 16-bit result.
// Narrow samples are scaled up, so 8-bit 127 becomes 127 * 256 = 32512 and 12-bit 2047 becomes
// 2047 * 16 = 32752. Wide ones lose their low bits.
TEST(AiffDecoder, KeepsTheTopSixteenBitsOfEveryLayout)
{
    struct Case {
        const char* name;
        aiff::Layout layout;
        // Values at the layout's own width, with the channels interleaved. The lowest 32-bit value
        // is spelled -0x7FFFFFFF - 1 because the literal 0x80000000 would be unsigned.
        std::vector<int32_t> stored;
        // Dropping low bits rounds towards minus infinity, not towards zero: -0x123456 is 0xEDCBAA
        // in 24 bits, its top sixteen are 0xEDCB, and that is -0x1235.
        std::vector<int16_t> expected;
        // A whole number even when the file's rate is not: 22050.4 comes out as 22050.
        int rate;
    } cases[] = {
        {"16-bit mono",
         MakeLayout(1, 16, 22050),
         {0, 1000, -1000, 32767, -32768},
         {0, 1000, -1000, 32767, -32768},
         22050},
        {"8-bit stereo", MakeLayout(2, 8, 8000), {-128, 127, 1, -1}, {-32768, 32512, 256, -256}, 8000},
        {"12-bit, left-justified", MakeLayout(1, 12, 11025), {2047, -2048, 1}, {32752, -32768, 16}, 11025},
        {"24-bit", MakeLayout(1, 24, 48000), {0x123456, -0x123456}, {0x1234, -0x1235}, 48000},
        {"32-bit", MakeLayout(2, 32, 96000), {0x7FFFFFFF, -0x7FFFFFFF - 1}, {32767, -32768}, 96000},
        {"AIFF-C, plain", MakeLayout(1, 16, 44100, "NONE"), {300, -300}, {300, -300}, 44100},
        {"AIFF-C, twos", MakeLayout(1, 16, 44100, "twos"), {5, -5}, {5, -5}, 44100},
        {"AIFF-C, byte-swapped",
         MakeLayout(2, 16, 44100, "sowt"),
         {0x1234, -2, 7, 32767},
         {0x1234, -2, 7, 32767},
         44100},
        {"a rate with a fraction", MakeLayout(1, 16, 22050.4), {1}, {1}, 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        std::string why;
        // Stops at a failed decode, as the comparisons below would only report on samples that
        // were never filled in.
        ASSERT_TRUE(Decode(aiff::Bytes(c.layout, c.stored), &pcm, &why)) << why;
        EXPECT_EQ(pcm.channels, c.layout.channels);
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.samples, c.expected);
    }
}

TEST(AiffDecoder, FindsItsChunksAmongOthersAndKeepsWhatAShortFileHolds)
{
    const aiff::Layout layout = MakeLayout(1, 16, 22050);
    const std::vector<int32_t> samples = {10, 20, 30, 40};
    // Shared by all the decodes below, so each one must replace the earlier samples rather than
    // append to them.
    PcmSamples pcm;
    std::string why;

    // An odd-sized chunk first is padded to an even length; the sound chunk
    // may come before the common one.
    const std::string padded = aiff::Form(layout, aiff::Chunk("NAME", "abc") + aiff::SoundChunk(layout, samples) +
                                                      aiff::CommonChunk(layout, 4) + aiff::Chunk("ANNO", "x"));
    ASSERT_TRUE(Decode(padded, &pcm, &why)) << why;
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{10, 20, 30, 40}));

    // Cut inside the last sample: the whole frames before the cut play.
    const std::string whole = aiff::Bytes(layout, samples);
    // Four 16-bit samples take eight bytes. Seven are left, which is three whole frames and half
    // of one that is dropped.
    ASSERT_TRUE(Decode(whole.substr(0, whole.size() - 1), &pcm, &why)) << why;
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{10, 20, 30}));

    // A chunk declaring more frames than it holds, and one declaring fewer.
    aiff::Layout more = layout;
    more.frames = 1000;
    ASSERT_TRUE(Decode(aiff::Bytes(more, samples), &pcm, &why)) << why;
    // The smaller of the declared and the held count wins: 4 of 1000 here, and 2 of 4 in the next
    // case.
    EXPECT_EQ(pcm.samples.size(), 4u);
    aiff::Layout fewer = layout;
    fewer.frames = 2;
    ASSERT_TRUE(Decode(aiff::Bytes(fewer, samples), &pcm, &why)) << why;
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{10, 20}));

    // The sound chunk's offset skips bytes before the first sample.
    std::string ssnd;
    // The sound chunk opens with two four-byte numbers, the offset and then the block size.
    aiff::PutBigEndian(ssnd, 2, 4);
    aiff::PutBigEndian(ssnd, 0, 4);
    // The explicit length of 6 keeps the zero bytes, where a plain C string would end at the
    // first. The offset of 2 skips both 0xEE bytes, leaving 0x0007 and 0x0008.
    ssnd += std::string("\xEE\xEE\x00\x07\x00\x08", 6);
    ASSERT_TRUE(Decode(aiff::Form(layout, aiff::CommonChunk(layout, 2) + aiff::Chunk("SSND", ssnd)), &pcm, &why));
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{7, 8}));
}

// Each case must fail with its exact reason, so a file refused at the wrong check fails the test
// too. The damaged files start from a good one and have bytes overwritten in place, which leaves
// the chunk sizes correct.
TEST(AiffDecoder, RefusesWhatItCannotPlayAndSaysWhy)
{
    const std::vector<int32_t> samples = {1, 2, 3, 4, 5, 6};
    const aiff::Layout mono = MakeLayout(1, 16, 22050);
    std::string riff = aiff::Bytes(mono, samples);
    riff.replace(0, 4, "RIFF");
    std::string notAiff = aiff::Bytes(mono, samples);
    // The form type sits at byte 8, after the four-byte id and the four-byte size.
    notAiff.replace(8, 4, "WAVE");
    std::string nanRate = aiff::Bytes(mono, samples);
    // Counts the FORM id and size (8), the form type (4), the COMM id and size (8), then channels,
    // frames and bits (2 + 4 + 2), so it relies on COMM being the first chunk. An exponent with
    // all bits set marks an infinity or a NaN in the 80-bit format.
    nanRate.replace(8 + 4 + 8 + 8, 2, "\x7F\xFF"); // the rate's exponent
    std::string sskipAll;
    // An offset of 100 with only four bytes after the header leaves nothing to play, though the
    // common chunk announces two frames.
    aiff::PutBigEndian(sskipAll, 100, 4);
    aiff::PutBigEndian(sskipAll, 0, 4);
    sskipAll += "abcd";

    struct Case {
        const char* name;
        // For zero channels and for 0 or 33 bits, only the common chunk carries the bad value; the
        // sound chunk is written with the valid mono layout.
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "not an AIFF file"},
        {"a RIFF file", riff, "not an AIFF file"},
        {"another form", notAiff, "not an AIFF file"},
        {"compressed AIFF-C", aiff::Bytes(MakeLayout(1, 16, 22050, "ima4"), samples), "compressed samples"},
        {"no channels",
         aiff::Form(mono, aiff::CommonChunk(MakeLayout(0, 16, 22050), 6) + aiff::SoundChunk(mono, samples)),
         "unsupported channel count"},
        {"three channels", aiff::Bytes(MakeLayout(3, 16, 22050), samples), "unsupported channel count"},
        {"no bits", aiff::Form(mono, aiff::CommonChunk(MakeLayout(1, 0, 22050), 6) + aiff::SoundChunk(mono, samples)),
         "unsupported sample size"},
        {"33 bits", aiff::Form(mono, aiff::CommonChunk(MakeLayout(1, 33, 22050), 6) + aiff::SoundChunk(mono, samples)),
         "unsupported sample size"},
        {"rate 0", aiff::Bytes(MakeLayout(1, 16, 0), samples), "unsupported sample rate"},
        {"rate 500", aiff::Bytes(MakeLayout(1, 16, 500), samples), "unsupported sample rate"},
        {"rate 1e9", aiff::Bytes(MakeLayout(1, 16, 1e9), samples), "unsupported sample rate"},
        {"rate not a number", nanRate, "unsupported sample rate"},
        {"no common chunk", aiff::Form(mono, aiff::SoundChunk(mono, samples)), "no COMM chunk"},
        {"a short common chunk", aiff::Form(mono, aiff::Chunk("COMM", "\x00\x01")), "short COMM chunk"},
        {"no sound chunk", aiff::Form(mono, aiff::CommonChunk(mono, 6)), "no samples"},
        {"no frames", aiff::Bytes(mono, {}), "no samples"},
        {"an offset past the chunk", aiff::Form(mono, aiff::CommonChunk(mono, 2) + aiff::Chunk("SSND", sskipAll)),
         "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        // Fresh for each case, so a reason left by the previous one cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(Decode(c.bytes, &pcm, &why));
        EXPECT_EQ(why, c.why);
    }
}

} // namespace
