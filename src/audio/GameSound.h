// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class EffectPlayer;

// A short named effect from the "Sounds" folder, e.g. "Fanfare.AIFF".
// A missing file, or no audio device, leaves it silent.
class GameSound {
public:
    explicit GameSound(const char* name);
    ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Plays unless effects are switched off; an effect still playing is
    // neither restarted nor doubled.
    void Play();
    bool IsPlaying() const;
    // Plays the effect round and round, at rate times its speed and at level
    // (0 to 1), unless effects are off; each call sets the rate and level
    // anew, Stop ends it.
    void Loop(float rate, float level);
    void Stop();

    // The sound menu's switch for every effect.
    static void SetVolume(bool on);

    // True: effects play. At the first effect's creation it takes the stored
    // "SoundVolume" (off only when that is exactly 0), unless SetVolume
    // came first, so a player's choice survives a restart.
    static bool fSoundOn;

private:
    static void ApplyStoredSwitch();

    std::unique_ptr<EffectPlayer> m_psound;
};
