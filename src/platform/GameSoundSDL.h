// SPDX-License-Identifier: MIT
#pragma once

struct Mix_Chunk;

// One short effect from the data folder's "Sounds", decoded into memory.
// Without the file or an audio device every call is a silent no-op.
class GameSoundSDL {
public:
    explicit GameSoundSDL(const char* name);
    ~GameSoundSDL();
    GameSoundSDL(const GameSoundSDL&) = delete;
    GameSoundSDL& operator=(const GameSoundSDL&) = delete;

    // Starts the effect unless it is still playing: one instance at a time.
    void Play();
    void Stop();
    bool IsPlaying() const;
    bool IsLoaded() const { return m_pchunk != nullptr; }

private:
    Mix_Chunk* m_pchunk;
    int m_ichannel; // the mixer channel of the last start, -1 before
};
