// SPDX-License-Identifier: MIT
#pragma once

#include "audio/Mixer.h"

#include <future>
#include <memory>
#include <string>

// One short effect from the data folder's "Sounds", held decoded in memory
// and played on a mixer voice. A small one is decoded when it first plays:
// the main menu's backdrop world and the game hold effects only a race
// sounds, and decoded they take most of a megabyte. A large one starts
// decoding on a thread of its own as soon as it is made, so that the race
// that made it does not wait for it at its first play.
// Without the file or an audio device every call is a silent no-op.
class EffectPlayer {
public:
    explicit EffectPlayer(const char* name);
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    // Starts the effect unless it is still playing: one instance at a time.
    void Play();
    // Plays the effect round and round (from its start when it is not
    // playing) at rate times its speed and a level of the mixer's scale.
    void Loop(float rate, int level);
    void Stop();
    bool IsPlaying() const;
    // Decodes the effect now unless done before, or waits for the decoding
    // under way; whether it is in memory.
    bool Load();

    // A file at least this large is decoded ahead. The game's own effects
    // are at most 230 KB and take under a millisecond.
    static constexpr size_t kDecodeAheadBytes = size_t(1) << 20;

private:
    struct Decoded {
        std::unique_ptr<AudioClip> pclip; // null when the file cannot be played
        std::string why;
    };
    static Decoded Decode(const std::string& path);

    std::string m_path; // empty without the file
    bool m_fTriedLoad = false;
    std::future<Decoded> m_decoding;    // valid while a decoding ahead is under way
    std::unique_ptr<AudioClip> m_pclip; // in the mixer's format
    Mixer::VoiceId m_idVoice = 0;       // the last start
};
