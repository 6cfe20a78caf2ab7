// SPDX-License-Identifier: MIT
#pragma once

#include "platform/AudioDevice.h"

#include <memory>
#include <string>

// One short effect from the data folder's "Sounds", decoded into memory when
// it first plays: the main menu's backdrop world and the game hold effects
// only a race sounds, and decoded they take most of a megabyte.
// Without the file or an audio device every call is a silent no-op.
class GameSoundSDL {
public:
    explicit GameSoundSDL(const char* name);
    ~GameSoundSDL();
    GameSoundSDL(const GameSoundSDL&) = delete;
    GameSoundSDL& operator=(const GameSoundSDL&) = delete;

    // Starts the effect unless it is still playing: one instance at a time.
    void Play();
    // Plays the effect round and round (from its start when it is not
    // playing) at rate times its speed and a level of the mixer's scale.
    void Loop(float rate, int level);
    void Stop();
    bool IsPlaying() const;
    // Decodes the effect now unless done before; whether it is in memory.
    bool Load();

private:
    std::string m_path; // empty without the file
    bool m_fTriedLoad = false;
    std::unique_ptr<AudioClip> m_pclip; // in the device's format
    int m_ivoice = -1;                  // the mixer voice of the last start
};
