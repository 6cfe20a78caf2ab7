// SPDX-License-Identifier: MIT
// The effect reader (libsndfile over the bytes in memory) on files built
// byte by byte: the sample layouts, the loose shapes streaming writers and
// other tools leave, the files it refuses and why, and the conversion to
// the mixer's format.

#include "audio/EffectDecoder.h"
#include "support/AiffBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The size comes from the string and not from a terminator, so zero bytes inside a sample or a
// chunk size reach the reader like the others.
bool Read(const std::string& bytes, PcmSamples* ppcm, std::string* pwhy)
{
    return ReadEffectSamples(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), ppcm, pwhy);
}

// Leaves `frames` at its default; the cases that declare a wrong frame count set it on their own
// copy afterwards. Cases for AIFF-C pass a four-character compression type, the plain ones leave
// the pointer null.
aiff::Layout MakeLayout(int channels, int bits, double rate, const char* compression = nullptr)
{
    aiff::Layout layout;
    layout.channels = channels;
    layout.bits = bits;
    layout.rate = rate;
    layout.compression = compression;
    return layout;
}

// The bytes with the 32-bit big-endian value at `at` replaced.
std::string With32(std::string bytes, size_t at, uint32_t value)
{
    // `bytes` is taken by value, so the caller's whole file stays intact and can be patched again
    // for the next case. Exactly four bytes are swapped for four, which keeps the length and the
    // later offsets as they were.
    std::string field;
    aiff::PutBigEndian(field, value, 4);
    return bytes.replace(at, 4, field);
}

TEST(EffectDecoder, KeepsTheTopSixteenBitsOfEveryLayout)
{
    // `stored` holds values in the layout's own width, `expected` their top sixteen bits. Narrow
    // samples are shifted up: 12-bit 2047 * 16 = 32752, 8-bit 127 * 256 = 32512. Wide ones are
    // shifted down and round towards minus infinity, not towards zero: 24-bit -0x123456 gives
    // -0x1235, and 32-bit -2 gives -1.
    struct Case {
        const char* name;
        aiff::Layout layout;
        std::vector<int32_t> stored;
        std::vector<int16_t> expected;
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
        // What libsndfile itself writes for 24 and 32 bits with a byte order given.
        {"AIFF-C in24", MakeLayout(1, 24, 44100, "in24"), {0x123456, -0x123456}, {0x1234, -0x1235}, 44100},
        {"AIFF-C in32", MakeLayout(1, 32, 44100, "in32"), {0x12345678, -2}, {0x1234, -1}, 44100},
        {"AIFF-C 42n1, little-endian 24", MakeLayout(2, 24, 44100, "42n1"), {0x7FFFFF, -1}, {32767, -1}, 44100},
        {"AIFF-C 23ni, little-endian 32", MakeLayout(1, 32, 44100, "23ni"), {0x40000000, 65536}, {16384, 1}, 44100},
        // The rate's fraction goes as libsndfile takes it: cut off.
        {"a rate with a fraction", MakeLayout(1, 16, 22050.4), {1}, {1}, 22050},
        {"44100.5", MakeLayout(1, 16, 44100.5), {1}, {1}, 44100},
    };
    // Each case gets a fresh `pcm` and `why`, so nothing decoded for one layout can make the next
    // one pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        std::string why;
        ASSERT_TRUE(Read(aiff::Bytes(c.layout, c.stored), &pcm, &why)) << why;
        EXPECT_EQ(pcm.channels, c.layout.channels);
        EXPECT_EQ(pcm.rate, c.rate);
        // The samples are compared as one flat interleaved list: the four values of the 8-bit
        // stereo case are two frames, left before right.
        EXPECT_EQ(pcm.samples, c.expected);
    }
}

// Sizes and counts that streaming writers leave unset or other tools get
// wrong: each is read as libsndfile reads it.
TEST(EffectDecoder, ReadsTheLooseShapesOtherWritersLeave)
{
    const aiff::Layout mono = MakeLayout(1, 16, 22050);
    const std::vector<int32_t> samples = {10, 20, 30, 40};
    // The well-formed file that several cases patch or cut; the good answer for it is the four
    // samples 10, 20, 30, 40.
    const std::string whole = aiff::Bytes(mono, samples);
    // FORM header 12 bytes, COMM header 8, channels 2: the frame count at 22.
    const size_t atFrames = 22;
    // A chunk's size field follows directly after its four-character id, hence the + 4.
    const size_t atSoundSize = whole.find("SSND") + 4;
    const aiff::Layout aifc = MakeLayout(1, 16, 22050, "NONE");
    std::string shortCommon; // an AIFF-C COMM of 18 bytes, with no compression type
    // The fields in file order: channels in 2 bytes, frames in 4, bits in 2, then the rate as a
    // 10-byte extended number. 2 + 4 + 2 + 10 gives the 18 bytes.
    aiff::PutBigEndian(shortCommon, 1, 2);
    aiff::PutBigEndian(shortCommon, 4, 4);
    aiff::PutBigEndian(shortCommon, 16, 2);
    shortCommon += aiff::Extended(22050);
    std::string ssnd;
    // The sound chunk's data starts with two 4-byte fields, the offset and the block size. With an
    // offset of 2 the reader must step over the two 0xEE bytes and find 0x0007 and 0x0008; without
    // that step the first sample would be 0xEEEE.
    aiff::PutBigEndian(ssnd, 2, 4); // an offset of two bytes before the first sample
    aiff::PutBigEndian(ssnd, 0, 4);
    // The explicit length of 6 is needed because the literal holds zero bytes, at which a plain
    // conversion to a string would stop.
    ssnd += std::string("\xEE\xEE\x00\x07\x00\x08", 6);
    aiff::Layout more = mono;
    // Only the declared count changes here; the sound chunk still holds the four samples.
    more.frames = 1000;
    aiff::Layout fewer = mono;
    fewer.frames = 2;

    // The odd-length NAME and ANNO chunks (3 bytes and 1) test the pad byte: a reader that ignored
    // it would look for the next chunk id one byte too early. The cut case drops one byte of the
    // two that make up 40, so just three whole samples remain.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int16_t> expected;
    } cases[] = {
        {"the sound chunk first, odd chunks padded",
         aiff::Form(mono, aiff::Chunk("NAME", "abc") + aiff::SoundChunk(mono, samples) + aiff::CommonChunk(mono, 4) +
                              aiff::Chunk("ANNO", "x")),
         {10, 20, 30, 40}},
        {"FORM size 0", With32(whole, 4, 0), {10, 20, 30, 40}},
        {"FORM size below the content", With32(whole, 4, 30), {10, 20, 30, 40}},
        {"COMM frames 0", With32(whole, atFrames, 0), {10, 20, 30, 40}},
        {"SSND size 0", With32(whole, atSoundSize, 0), {10, 20, 30, 40}},
        {"an 18-byte AIFF-C COMM",
         aiff::Form(aifc, aiff::Chunk("COMM", shortCommon) + aiff::SoundChunk(mono, samples)),
         {10, 20, 30, 40}},
        {"cut inside the last sample", whole.substr(0, whole.size() - 1), {10, 20, 30}},
        {"more frames declared than held", aiff::Bytes(more, samples), {10, 20, 30, 40}},
        {"fewer frames declared than held: the chunk's size wins", aiff::Bytes(fewer, samples), {10, 20, 30, 40}},
        {"an offset before the first sample",
         aiff::Form(mono, aiff::CommonChunk(mono, 2) + aiff::Chunk("SSND", ssnd)),
         {7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        std::string why;
        ASSERT_TRUE(Read(c.bytes, &pcm, &why)) << why;
        EXPECT_EQ(pcm.samples, c.expected);
    }
}

TEST(EffectDecoder, RefusesWhatItCannotPlayAndSaysWhy)
{
    // Six samples also divide evenly into three channels, so the three-channel file holds two
    // whole frames and its channel count is the one thing left to refuse.
    const std::vector<int32_t> samples = {1, 2, 3, 4, 5, 6};
    const aiff::Layout mono = MakeLayout(1, 16, 22050);
    // Both variants differ from a good file in four bytes only: the container id at 0, or the form
    // type at 8, behind the id and the 4-byte size.
    std::string riff = aiff::Bytes(mono, samples);
    riff.replace(0, 4, "RIFF");
    std::string notAiff = aiff::Bytes(mono, samples);
    notAiff.replace(8, 4, "WAVE");

    struct Case {
        const char* name;
        std::string bytes;
        const char* why; // null: libsndfile's own words
    } cases[] = {
        {"empty", "", "not an AIFF file"},
        {"a RIFF file", riff, "not an AIFF file"},
        {"another form", notAiff, "not an AIFF file"},
        {"three channels", aiff::Bytes(MakeLayout(3, 16, 22050), samples), "unsupported channel count"},
        {"rate 500", aiff::Bytes(MakeLayout(1, 16, 500), samples), "unsupported sample rate"},
        {"rate 1e9", aiff::Bytes(MakeLayout(1, 16, 1e9), samples), "unsupported sample rate"},
        {"no frames", aiff::Bytes(mono, {}), "no samples"},
        {"no common chunk", aiff::Form(mono, aiff::SoundChunk(mono, samples)), "channel count is zero"},
        {"a short common chunk", aiff::Form(mono, aiff::Chunk("COMM", "\x00\x01")), nullptr},
        {"no channels",
         aiff::Form(mono, aiff::CommonChunk(MakeLayout(0, 16, 22050), 6) + aiff::SoundChunk(mono, samples)),
         "bad channel count"},
        {"rate 0", aiff::Bytes(MakeLayout(1, 16, 0), samples), "unsupported sample rate"},
        {"a compression no one knows", aiff::Bytes(MakeLayout(1, 16, 22050, "zzzz"), samples),
         "file contains data in an unimplemented format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PcmSamples pcm;
        std::string why;
        EXPECT_FALSE(Read(c.bytes, &pcm, &why));
        // Where the table gives a text, callers can rely on that exact wording. Where it is null,
        // any reason will do as long as there is one.
        if (c.why)
            EXPECT_EQ(why, c.why);
        else
            EXPECT_FALSE(why.empty());
    }
}

TEST(EffectDecoder, ConvertsToTheMixersRateAndChannels)
{
    // At half the mixer's rate two frames become four, read at 0, 0.5, 1 and 1.5: 0, 50, 100, and
    // 100 again because nothing follows the last frame to interpolate towards. At twice the rate
    // the read position moves by 2, so frames 1 and 3 are skipped, not averaged in.
    struct Case {
        const char* name;
        PcmSamples pcm;
        AudioClip expected;
    } cases[] = {
        {"stereo at the mixer's rate, as it is", {2, kMixerRate, {1, 2, 3, 4}}, {1, 2, 3, 4}},
        {"mono to both sides", {1, kMixerRate, {5, -5}}, {5, 5, -5, -5}},
        {"half the rate, in between frames interpolated",
         {1, kMixerRate / 2, {0, 100}},
         {0, 0, 50, 50, 100, 100, 100, 100}},
        {"twice the rate, every other frame", {1, kMixerRate * 2, {0, 1, 2, 3}}, {0, 0, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string why;
        ASSERT_TRUE(ConvertForMixer(c.pcm, &clip, &why)) << why;
        EXPECT_EQ(clip, c.expected);
    }
    // The limit is on playing time, not on sample count: at 1000 frames a second in mono this is
    // kMaxEffectSeconds of sound, and that exact length is already expected to be refused. The low
    // rate keeps the buffer small.
    PcmSamples tooLong{1, 1000, std::vector<int16_t>(size_t(kMaxEffectSeconds) * 1000, 1)};
    AudioClip clip;
    std::string why;
    EXPECT_FALSE(ConvertForMixer(tooLong, &clip, &why));
    EXPECT_EQ(why, "longer than 60 s");
}

} // namespace
