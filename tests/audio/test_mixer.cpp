// SPDX-License-Identifier: MIT
// The mixer on its own, with no device: what Fill hands out for voices,
// clipping, loops, fades, a full set of voices and the music's ring.

#include "audio/FrameRing.h"
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clip of frames frames holding the same value on both sides.
AudioClip Constant(int16_t value, size_t frames) { return AudioClip(frames * kMixerChannels, value); }

// Both sides of each frame, as a list of left values after checking that
// the right side equals the left.
std::vector<int> Fill(Mixer& mixer, int frames)
{
    // The buffer starts with a value no test expects, so a frame that Fill leaves unwritten shows
    // up even where silence is wanted.
    std::vector<int16_t> out(size_t(frames) * kMixerChannels, 12345);
    mixer.Fill(out.data(), frames);
    std::vector<int> left;
    for (int i = 0; i < frames; ++i) {
        EXPECT_EQ(out[size_t(i) * 2], out[size_t(i) * 2 + 1]) << "frame " << i;
        left.push_back(out[size_t(i) * 2]);
    }
    return left;
}

TEST(Mixer, AddsVoicesAndClipsTheSumToSixteenBits)
{
    // The cancelling case fixes the order of work: the voices are summed in a wider type and
    // clipped once at the end. Clipping after each addition would turn 30000 + 30000 into 32767,
    // and the two negative voices would then leave -27233 instead of 0.
    struct Case {
        const char* name;
        std::vector<int16_t> values; // one clip each
        int expected;
    } cases[] = {
        {"silence", {}, 0},
        {"one voice as it is", {1234}, 1234},
        {"two add up", {1000, -300}, 700},
        {"clipped above", {20000, 20000}, 32767},
        {"clipped below", {-20000, -20000}, -32768},
        {"sixteen loud ones", std::vector<int16_t>(16, 30000), 32767},
        {"loud ones that cancel", {30000, 30000, -30000, -30000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        std::vector<AudioClip> clips;
        // The mixer is handed pointers into this vector. Without the reserve, a later push_back
        // could move the clips and leave the voices started earlier with dangling pointers.
        clips.reserve(c.values.size());
        for (int16_t value : c.values) {
            clips.push_back(Constant(value, 3000)); // longer than one part of a period
            // Id 0 means that no voice was given.
            EXPECT_NE(mixer.StartClip(&clips.back()), 0u);
        }
        // The count is right before the first Fill: a started clip counts at once, not from its
        // first frame heard.
        EXPECT_EQ(mixer.PlayingEffectCount(), int(c.values.size()));
        EXPECT_EQ(Fill(mixer, 2500), std::vector<int>(2500, c.expected));
    }
}

TEST(Mixer, AClipEndsOrLoopsBackToItsStart)
{
    // Three frames with equal sides, valued 1, 2 and 3.
    const AudioClip ramp = {1, 1, 2, 2, 3, 3};
    // An empty `expected` stands for the ramp computed in the loop below instead of a long written
    // list: frame i must be i % 3 + 1, so the last one, 2049, is 1 again.
    struct Case {
        const char* name;
        bool fLoop;
        int frames;
        std::vector<int> expected;
        bool fPlayingAfter;
    } cases[] = {
        {"once, to its end", false, 3, {1, 2, 3}, false},
        {"once, then silence", false, 5, {1, 2, 3, 0, 0}, false},
        {"once, not yet ended", false, 2, {1, 2}, true},
        {"looping", true, 8, {1, 2, 3, 1, 2, 3, 1, 2}, true},
        {"looping across parts of a long period", true, 2050, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        const Mixer::VoiceId id = mixer.StartClip(&ramp, c.fLoop);
        const std::vector<int> out = Fill(mixer, c.frames);
        if (c.expected.empty()) {
            for (int i = 0; i < c.frames; ++i)
                ASSERT_EQ(out[size_t(i)], i % 3 + 1) << "frame " << i;
        } else {
            EXPECT_EQ(out, c.expected);
        }
        // The first case asks for exactly the clip's three frames and expects it to be over
        // already, so a voice is given up together with its last frame and not at the next Fill.
        EXPECT_EQ(mixer.IsPlaying(id), c.fPlayingAfter);
        EXPECT_EQ(mixer.PlayingEffectCount(), c.fPlayingAfter ? 1 : 0);
    }
    Mixer mixer;
    const AudioClip empty;
    EXPECT_EQ(mixer.StartClip(&empty), 0u) << "an empty clip takes no voice";
    EXPECT_EQ(mixer.StartClip(nullptr), 0u);
}

// A loop at another rate reads between its frames and wraps round to its
// start; its level scales it; both change while it plays.
TEST(Mixer, ALoopPlaysAtItsRateAndLevel)
{
    // Four frames with equal sides: 0, 100, 200, 300.
    const AudioClip ramp = {0, 0, 100, 100, 200, 200, 300, 300};
    // At rate 0.5 the read position after the last frame is 3.5, halfway between 300 and the first
    // frame's 0, which gives 150; without the wrap it would stay at 300. At rate 9 an uncapped
    // step would land on frame 9 % 4 = 1 and give 100. The expected zeros show that the rate is
    // held to a lower one whose step is a whole number of loops.
    struct Case {
        const char* name;
        float rate;
        int level;
        std::vector<int> expected;
    } cases[] = {
        {"as it is", 1.0f, Mixer::kMaxLevel, {0, 100, 200, 300, 0, 100}},
        {"twice as fast", 2.0f, Mixer::kMaxLevel, {0, 200, 0, 200, 0}},
        {"half as fast, between frames and across the end",
         0.5f,
         Mixer::kMaxLevel,
         {0, 50, 100, 150, 200, 250, 300, 150, 0, 50}},
        {"at half the level", 1.0f, Mixer::kMaxLevel / 2, {0, 50, 100, 150, 0}},
        {"faster than the most it takes", 9.0f, Mixer::kMaxLevel, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        const Mixer::VoiceId id = mixer.StartLoop(&ramp, c.rate, c.level);
        EXPECT_EQ(Fill(mixer, int(c.expected.size())), c.expected);
        EXPECT_TRUE(mixer.IsPlaying(id));
    }
    Mixer mixer;
    const Mixer::VoiceId id = mixer.StartLoop(&ramp, 1.0f, Mixer::kMaxLevel);
    EXPECT_EQ(Fill(mixer, 2), (std::vector<int>{0, 100}));
    // The change keeps the read position. Two frames were played, so the loop goes on at frame 2:
    // 200 at half level is 100, a step of 2 wraps to frame 0, and the next is frame 2 again.
    mixer.SetRateAndLevel(id, 2.0f, Mixer::kMaxLevel / 2);
    EXPECT_EQ(Fill(mixer, 3), (std::vector<int>{100, 0, 100}));
    EXPECT_EQ(mixer.PlayingEffectCount(), 1);
}

// A sound that stops or loses its voice goes down to silence over the fade
// and never jumps; one whose owner forgets it stops at once.
TEST(Mixer, StoppedAndDisplacedSoundsFadeOutForgottenOnesStopAtOnce)
{
    enum How { kStop, kDisplace, kForget };
    struct Case {
        const char* name;
        How how;
    } cases[] = {{"stopped", kStop}, {"displaced by a seventeenth", kDisplace}, {"its clip forgotten", kForget}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer;
        // 20000 frames outlast what is read below, so a fall to silence can come only from the
        // stop, the displacement or the forgetting. The quiet clip holds zeros, which leaves the
        // loud voice's fade alone in the sum.
        const AudioClip loud = Constant(10000, 20000);
        const AudioClip quiet = Constant(0, 20000);
        const Mixer::VoiceId idFirst = mixer.StartClip(&loud);
        std::vector<Mixer::VoiceId> others;
        // With the loud clip this makes kVoices voices, so the mixer is full and the next start
        // has to push one out.
        if (c.how == kDisplace)
            for (int i = 1; i < Mixer::kVoices; ++i)
                others.push_back(mixer.StartClip(&quiet));
        EXPECT_EQ(Fill(mixer, 100), std::vector<int>(100, 10000));

        if (c.how == kStop)
            mixer.Stop(idFirst);
        else if (c.how == kDisplace)
            others.push_back(mixer.StartClip(&quiet));
        else
            mixer.ForgetClip(&loud);
        // A fading voice no longer counts as playing, although it can still be heard in the Fill
        // that follows.
        EXPECT_FALSE(mixer.IsPlaying(idFirst));
        const std::vector<int> out = Fill(mixer, Mixer::kFadeFrames + 100);
        // Forgetting gives no fade: already the first frame is silent, so the fade checks below do
        // not apply.
        if (c.how == kForget) {
            EXPECT_EQ(out, std::vector<int>(out.size(), 0));
            continue;
        }
        // The fade starts from the level the sound had, here 10000, and not from a lower step.
        EXPECT_GT(out[0], 9900);
        for (size_t i = 1; i < out.size(); ++i) {
            ASSERT_LE(out[i], out[i - 1]) << "frame " << i;
            ASSERT_GE(out[i - 1] - out[i], 0);
            // An even fade drops 10000 / kFadeFrames a frame; twice that leaves room for rounding
            // but still catches a click.
            ASSERT_LE(out[i - 1] - out[i], 2 * 10000 / Mixer::kFadeFrames) << "a jump at frame " << i;
        }
        // Index kFadeFrames is the first frame after the fade, so the fade may not take longer
        // than kFadeFrames frames.
        EXPECT_EQ(out[size_t(Mixer::kFadeFrames)], 0);
        for (Mixer::VoiceId id : others)
            EXPECT_TRUE(mixer.IsPlaying(id)) << "only the oldest voice makes room";
        EXPECT_EQ(mixer.PlayingEffectCount(), int(others.size()));
    }
}

TEST(Mixer, AFullMixerTakesTheVoiceStartedLongestAgo)
{
    Mixer mixer;
    const AudioClip clip = Constant(1, 100000);
    // The ids are kept in the order of their starts, so ids[0] belongs to the oldest voice.
    std::vector<Mixer::VoiceId> ids;
    for (int i = 0; i < Mixer::kVoices; ++i)
        ids.push_back(mixer.StartClip(&clip));
    // Stopping the fifth frees a voice: the next start takes it and displaces no one.
    mixer.Stop(ids[4]);
    // No Fill runs between the stop and this start, so the stopped voice has had no time to fade,
    // yet it must count as free.
    const Mixer::VoiceId idLate = mixer.StartClip(&clip);
    for (int i = 0; i < Mixer::kVoices; ++i)
        EXPECT_EQ(mixer.IsPlaying(ids[size_t(i)]), i != 4) << i;
    // Full again: each further start displaces the oldest still playing.
    const Mixer::VoiceId idFirstExtra = mixer.StartClip(&clip);
    EXPECT_FALSE(mixer.IsPlaying(ids[0]));
    EXPECT_TRUE(mixer.IsPlaying(ids[1]));
    mixer.StartClip(&clip);
    EXPECT_FALSE(mixer.IsPlaying(ids[1]));
    EXPECT_TRUE(mixer.IsPlaying(ids[2]));
    // The late clip took over the fifth one's place but is younger than the remaining first ones:
    // age goes by the start, not by the place in the mixer.
    EXPECT_TRUE(mixer.IsPlaying(idLate));
    EXPECT_TRUE(mixer.IsPlaying(idFirstExtra));
    EXPECT_EQ(mixer.PlayingEffectCount(), Mixer::kVoices);
}

TEST(Mixer, MusicPlaysFromItsRingAtItsLevelAndFadesWhenStopped)
{
    // The level scales by level / 128 and the fraction is cut: 44 gives 10000 * 44 / 128 = 3437.5,
    // so 3437, and 1 gives 78. Levels outside the range are pulled to its ends, 500 to the full
    // level and -3 to 0.
    struct Case {
        int level;
        int expected; // from frames of 10000
    } cases[] = {{Mixer::kMaxLevel, 10000}, {64, 5000}, {44, 3437}, {1, 78}, {0, 0}, {500, 10000}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Mixer mixer;
        FrameRing ring(4096);
        const std::vector<int16_t> frames(3000 * kMixerChannels, 10000);
        ASSERT_EQ(ring.Write(frames.data(), 3000), 3000u);
        mixer.StartMusic(&ring, c.level);
        EXPECT_EQ(Fill(mixer, 1000), std::vector<int>(1000, c.expected));
        EXPECT_TRUE(mixer.IsMusicPlaying(&ring));

        mixer.StopMusic(&ring);
        EXPECT_FALSE(mixer.IsMusicPlaying(&ring));
        // Music that was stopped still reads from its ring while it fades, so the ring has to
        // outlive the fade and not only the call to StopMusic.
        const std::vector<int> out = Fill(mixer, Mixer::kFadeFrames + 10);
        EXPECT_EQ(out[0], c.expected);
        for (size_t i = 1; i < out.size(); ++i)
            ASSERT_LE(out[i], out[i - 1]) << "frame " << i;
        EXPECT_EQ(out.back(), 0);
        // Of 3000 frames, 1000 were played before the stop, and the fade takes kFadeFrames of the
        // other 2000. The ten further frames asked for take nothing. The same holds at level 0,
        // where the frames are consumed though nothing is heard.
        EXPECT_EQ(ring.ReadableFrames(), 2000u - size_t(Mixer::kFadeFrames)) << "only the fade was taken";
    }
}

TEST(Mixer, MusicThatRunsShortIsSilentAndEndsOnceItsDecoderIsDone)
{
    Mixer mixer;
    FrameRing ring(4096);
    const std::vector<int16_t> frames(100 * kMixerChannels, 2000);
    ring.Write(frames.data(), 100);
    mixer.StartMusic(&ring, Mixer::kMaxLevel);
    // The 100 frames written, then 200 of silence up to the 300 asked for.
    std::vector<int> expected(100, 2000);
    expected.resize(300, 0);
    EXPECT_EQ(Fill(mixer, 300), expected) << "a decoder behind leaves a gap, never old frames";
    EXPECT_TRUE(mixer.IsMusicPlaying(&ring)) << "more may still come";
    // An empty ring does not end the music; it takes the end mark and an empty ring together.
    // After the mark ten frames are still left, so the music plays on until the Fill of 20 has
    // taken them.
    ring.Write(frames.data(), 10);
    ring.MarkEnded();
    EXPECT_TRUE(mixer.IsMusicPlaying(&ring));
    Fill(mixer, 20);
    EXPECT_FALSE(mixer.IsMusicPlaying(&ring));

    // Another stream takes over from the one playing.
    FrameRing other(64);
    mixer.StartMusic(&other, 64);
    EXPECT_FALSE(mixer.IsMusicPlaying(&ring));
    EXPECT_EQ(mixer.MusicLevel(), 64);
    // A level set during play is limited like the one given at the start: 200 becomes kMaxLevel.
    mixer.SetMusicLevel(200);
    EXPECT_EQ(mixer.MusicLevel(), Mixer::kMaxLevel);
}

TEST(FrameRing, WrapsAroundAndNeverOverfills)
{
    FrameRing ring(5);
    // Seven frames whose right side is the negative of the left, so swapped sides or a shift by
    // one sample would show.
    const int16_t in[] = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7};
    int16_t out[14] = {};
    EXPECT_EQ(ring.Write(in, 3), 3u);
    EXPECT_EQ(ring.Read(out, 2), 2u);
    // Three written and two read leave one frame of five in use, so four are free. The next write
    // then has to run across the end of the storage.
    EXPECT_EQ(ring.WritableFrames(), 4u);
    // Three frames of two samples each were written before, so `in + 6` is the fourth frame.
    EXPECT_EQ(ring.Write(in + 6, 7), 4u) << "only what fits";
    EXPECT_EQ(ring.ReadableFrames(), 5u);
    EXPECT_EQ(ring.Read(out, 7), 5u);
    const int16_t expected[] = {3, -3, 4, -4, 5, -5, 6, -6, 7, -7};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), out));
    // Empty alone is not drained: the writer might only be behind. The end mark makes the
    // difference.
    EXPECT_FALSE(ring.IsDrained());
    ring.MarkEnded();
    EXPECT_TRUE(ring.IsDrained());
}

} // namespace
