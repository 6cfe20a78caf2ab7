// SPDX-License-Identifier: MIT
// The music decoder's loop over tracks with bytes after their last frame:
// a pass that sounded goes back to the start, whatever follows it.

#include "AudioFixtures.h"

#include "audio/Mixer.h"
#include "audio/Mp3Stream.h"
#include "sys/DataFile.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// `from` and `to` count samples, not frames, so a range over stereo data takes in both sides. An
// empty range gives 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

// An APEv2-style tag: a header, one item of itemBytes and a footer.
std::string ApeTrailer(size_t itemBytes, char fill)
{
    // The same 32 bytes (8 + 4 + 20) serve as header and footer. The last twenty are zero, so the
    // block states no length by which a reader could skip the item; the decoder has to get past
    // the content itself.
    const std::string block = std::string("APETAGEX", 8) + std::string("\xD0\x07\0\0", 4) + std::string(20, '\0');
    return block + "Comment" + std::string(1, '\0') + std::string(itemBytes, fill) + block;
}

std::string Junk(size_t bytes)
{
    std::string junk;
    unsigned state = 12345;
    // The start value is fixed, so every run gets the same bytes. The unsigned arithmetic wraps by
    // definition, and the byte is taken from bit 16 up because the low bits of such a generator
    // repeat quickly.
    for (size_t i = 0; i < bytes; ++i) {
        state = state * 1103515245u + 12345u;
        junk += char(state >> 16);
    }
    return junk;
}

std::string Id3v1()
{
    // 3 + 5 + 25 bytes make 33; the resize fills up to the 128 bytes an ID3v1 tag has.
    std::string tag = "TAG" + std::string("Title", 5) + std::string(25, '\0');
    tag.resize(128, '\0');
    return tag;
}

TEST(Mp3Loop, ATrackWithBytesAfterItsLastFrameStillLoops)
{
    TempFolder folder("mp3-loop");
    struct Case {
        const char* name;
        std::string tail;
    } cases[] = {
        {"no tail", ""},
        {"100 zero bytes", std::string(100, '\0')},
        {"5,000 zero bytes", std::string(5000, '\0')},
        {"an ID3v1 tag", Id3v1()},
        {"a small APE tag", ApeTrailer(200, 'x')},
        {"a 1 MB APE-style trailer of text", ApeTrailer(size_t(1) << 20, 'x')},
        {"a 1 MB APE-style trailer of zeros", ApeTrailer(size_t(1) << 20, '\0')},
        {"5,000 bytes of junk", Junk(5000)},
    };
    const double seconds = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "track.mp3";
        ASSERT_TRUE(fixtures::WriteMp3(path, seconds));
        // The stream is a temporary that closes at the end of this statement, so the tail is in
        // the file before Open reads it.
        std::ofstream(path, std::ios::binary | std::ios::app) << c.tail;
        std::string why;
        std::unique_ptr<Mp3Stream> pstream(Mp3Stream::Open(path, kMaxMusicFileBytes, &why));
        ASSERT_TRUE(pstream) << why;

        // Three and a half passes, read in the mixer's parts.
        const size_t pass = size_t(seconds * kMixerRate);
        // The buffer is sized in samples, while `pass` and `done` count frames; hence the factor
        // or divisor kMixerChannels wherever the two meet.
        std::vector<int16_t> out(pass * 7 / 2 * kMixerChannels);
        size_t done = 0;
        // ReadLooping may hand out fewer frames than asked for, so the loop goes on from `done`
        // until the buffer is full or the stream says it is over.
        while (done < out.size() / kMixerChannels && !pstream->IsDone())
            done += pstream->ReadLooping(out.data() + done * kMixerChannels,
                                         std::min<size_t>(2048, out.size() / kMixerChannels - done));
        EXPECT_FALSE(pstream->IsDone());
        // A short read would leave zeros at the end of the buffer, and the loudness checks below
        // would then fail for the wrong reason.
        ASSERT_EQ(done, out.size() / kMixerChannels);
        // Every stretch sounds: no pass ends the music.
        for (int part = 0; part < 7; ++part) {
            // Seven halves make up the three and a half passes. The start is worked out in frames
            // and multiplied last, so it always falls on a left sample.
            const size_t from = size_t(part) * pass / 2 * kMixerChannels;
            EXPECT_GT(Rms(out, from, from + pass / 2 * kMixerChannels), 3000.0) << "half-pass " << part;
        }
    }
}

TEST(Mp3Loop, AFileWithNoFramesEndsInsteadOfSpinning)
{
    TempFolder folder("mp3-none");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"an ID3v2 header and zeros", std::string("ID3\x03\0\0\0\0\0\0", 10) + std::string(5000, '\0')},
        {"junk alone", Junk(20000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "none.mp3";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        std::string why;
        std::unique_ptr<Mp3Stream> pstream(Mp3Stream::Open(path, kMaxMusicFileBytes, &why));
        if (!pstream)
            continue; // refused at once: no music, as wanted
        // Junk may happen to look like a frame header, so Open is allowed to succeed. In that case
        // the stream has to find out by itself that there is nothing to play.
        std::vector<int16_t> out(4096 * kMixerChannels);
        // The bound of 100 calls turns a stream that returns but keeps starting over into a failed
        // check instead of an endless test.
        for (int i = 0; i < 100 && !pstream->IsDone(); ++i)
            pstream->ReadLooping(out.data(), 4096);
        EXPECT_TRUE(pstream->IsDone());
    }
}

} // namespace
