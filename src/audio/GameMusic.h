// SPDX-License-Identifier: MIT
#pragma once

#include "sys/AssetFiles.h"

#include <memory>

class TrackPlayer;

// The race music: four looping tracks from the "Music" folder that take
// turns, one per race, continuing across runs through the stored
// "MusicLastTrackIndex". A missing track is silent and keeps its turn.
class GameMusic {
public:
    static const int kTrackCount = Asset::kMusicTrackCount;

    struct Track {
        const char* szFile;
        float flVolumeFactor; // times the music volume
        const char* szTitle;
    };
    static const Track aMusicFile[kTrackCount];

    // Creates the four tracks once and reads the stored index.
    static void InitTracks();
    // Advances to the next track, stores its index and plays it unless the
    // music volume is 0.
    static void StartTrack();
    // Stops and rewinds the current track.
    static void StopTrack();
    // 0..1; applied to the current track whether it plays or not.
    static void SetTrackVolume(float volume);

    static GameMusic* apMusic[kTrackCount];
    static bool fInited;
    static int itrackCurrent; // last started track, -1 before the first
    static float fltVolume;

    explicit GameMusic(const char* file);
    ~GameMusic();
    GameMusic(const GameMusic&) = delete;
    GameMusic& operator=(const GameMusic&) = delete;

    void Play();
    void Stop();
    void SetVolume(float volume);
    bool IsPlaying() const;

private:
    std::unique_ptr<TrackPlayer> m_pmovie;
};
