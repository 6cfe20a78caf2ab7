// SPDX-License-Identifier: MIT
#pragma once

// One music track from the data folder's "Music", streamed by the mixer and
// looped seamlessly. The mixer has one music stream: starting a track takes
// it over from any other. Without the file or an audio device every call is
// a silent no-op.
class GameMusicSDL {
public:
    explicit GameMusicSDL(const char* file);
    ~GameMusicSDL();
    GameMusicSDL(const GameMusicSDL&) = delete;
    GameMusicSDL& operator=(const GameMusicSDL&) = delete;

    // Starts from the beginning, looping, unless this track already plays.
    void Play();
    // Stops; the next Play starts from the beginning.
    void Stop();
    bool IsPlaying() const;
    // 0..1, applied now if this track plays, else when it starts.
    void SetVolume(float volume);
    bool IsLoaded() const { return m_pmusic != nullptr; }

private:
    void* m_pmusic; // the mixer's Mix_Music, opaque so that callers need no SDL header
    float m_flVolume;
};
