// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class FrameRing;
class Mp3Stream;

// One MP3 track from the data folder's "Music", looped seamlessly. While it
// plays, a thread of its own decodes ahead into a ring the mixer reads, so
// neither slow storage nor the decoder can hold up a period. The mixer has
// one music stream: starting a track takes it over from any other. Without
// the file or an audio device every call is a silent no-op.
class TrackPlayer {
public:
    explicit TrackPlayer(const char* file);
    ~TrackPlayer();
    TrackPlayer(const TrackPlayer&) = delete;
    TrackPlayer& operator=(const TrackPlayer&) = delete;

    // Starts from the beginning, looping, unless this track already plays.
    void Play();
    // Stops; the next Play starts from the beginning.
    void Stop();
    bool IsPlaying() const;
    // 0..1, applied now if this track plays, else when it starts.
    void SetVolume(float volume);
    bool IsLoaded() const { return !m_path.empty(); }

private:
    // Decodes ahead into the ring until the track stops or cannot be
    // decoded any more.
    void DecodeAhead();
    // One part into the ring if it has room; false once the stream is done.
    bool DecodePart();

    std::string m_path;                   // empty without a file that decodes, or a device
    std::unique_ptr<Mp3Stream> m_pstream; // open only while the track plays
    std::unique_ptr<FrameRing> m_pring;
    std::thread m_decoder;
    std::mutex m_mutexWake;
    std::condition_variable m_wake;
    std::atomic<bool> m_fStopping{false};
    float m_flVolume = 1.0f;
};
