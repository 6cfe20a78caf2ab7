// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

class Mp3Stream;

// One music track from the data folder's "Music", decoded as it plays and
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
    bool IsLoaded() const { return !m_path.empty(); }

private:
    std::string m_path;                   // empty without a file that decodes, or a device
    std::unique_ptr<Mp3Stream> m_pstream; // open only while the track plays
    float m_flVolume = 1.0f;
};
