// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class FrameRing;

// What the mixer adds up and hands out: 16-bit stereo frames at one rate.
const int kMixerRate = 44100;
const int kMixerChannels = 2;

// An effect decoded into the mixer's format, owned by its player.
using AudioClip = std::vector<int16_t>;

// Effects on voices and one music stream added into 16-bit stereo periods.
// It knows no device: whatever plays it (the audio device's thread, or a
// test) asks for each period through Fill, and every other call may come
// from another thread at the same time. Nothing here decodes or reads a
// file, so a period never waits on storage.
class Mixer {
public:
    // Effects play on a voice each; eight were too few with the world's, the
    // game's and the menus' effects at once.
    static constexpr int kVoices = 16;
    // Levels of the music, 0 silent to kMaxLevel full.
    static constexpr int kMaxLevel = 128;
    // A stopped or displaced sound fades out over this long (10 ms) instead
    // of clicking off.
    static constexpr int kFadeFrames = kMixerRate / 100;

    // One start of a clip; 0 is none.
    using VoiceId = uint64_t;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Fills frames stereo frames: the music at its level plus every voice,
    // clipped to 16 bits.
    void Fill(int16_t* pframes, int frames);

    // Starts a clip from its start on a free voice; when every voice is
    // busy, the one started longest ago fades out to make room. A looping
    // clip goes back to its start until stopped. 0 for an empty clip.
    VoiceId StartClip(const AudioClip* pclip, bool fLoop = false);
    // Starts a clip that loops until stopped, played at rate times its own
    // speed (kept within 0.25 and 4) and at a level of 0 to kMaxLevel.
    VoiceId StartLoop(const AudioClip* pclip, float rate, int level);
    // A new rate and level for that start, while it plays.
    void SetRateAndLevel(VoiceId id, float rate, int level);
    // Whether that start still plays: false once it ended, was stopped or
    // was displaced.
    bool IsPlaying(VoiceId id) const;
    // Fades that start out.
    void Stop(VoiceId id);
    // Silences every voice that plays the clip at once, fading or not,
    // before its owner frees it.
    void ForgetClip(const AudioClip* pclip);
    int PlayingEffectCount() const;

    // The one music stream, read from a ring its owner's decoder fills;
    // starting one replaces any other. The owner stops it before freeing the
    // ring; what the ring already holds then fades out.
    void StartMusic(FrameRing* pring, int level);
    void StopMusic(const FrameRing* pring);
    void SetMusicLevel(int level);
    int MusicLevel() const;
    // Whether the ring is the one the mixer plays and it has not run dry
    // for good.
    bool IsMusicPlaying(const FrameRing* pring) const;

private:
    struct Voice {
        const AudioClip* pclip = nullptr; // null when free
        size_t next = 0;                  // the next sample to play
        VoiceId id = 0;
        bool fLoop = false;
        int fadeLeft = 0; // frames of fade left, in the fading voices
        // A voice played at another speed or level: the step a frame as
        // 16.16 fixed point, the fraction of a frame it stands past next.
        uint32_t step = kUnitStep;
        uint32_t frac = 0;
        int level = kMaxLevel;
    };
    static constexpr uint32_t kUnitStep = 1u << 16;
    static uint32_t StepForRate(float rate);
    // AddVoice for a voice at another speed or level: read between
    // neighbouring frames.
    static bool AddVoiceAtRate(Voice* pvoice, int32_t* psum, int frames);
    // Moves an active voice to the fading ones.
    void FadeOut(Voice* pvoice);
    // Adds a voice's next frames into sum; false once it has ended.
    static bool AddVoice(Voice* pvoice, int32_t* psum, int frames);
    void StopMusicLocked();

    mutable std::mutex m_mutex;
    Voice m_avoice[kVoices];
    Voice m_avoiceFading[kVoices];
    VoiceId m_idLast = 0;
    FrameRing* m_pmusic = nullptr;
    int m_musicLevel = kMaxLevel;
    // The frames of a stopped stream that still fade out, level applied.
    int16_t m_amusicTail[kFadeFrames * kMixerChannels] = {};
    int m_cmusicTail = 0;
    int m_imusicTail = 0;
};
