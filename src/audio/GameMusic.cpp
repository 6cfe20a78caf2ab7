// SPDX-License-Identifier: MIT
#include "audio/GameMusic.h"

#include "audio/TrackPlayer.h"
#include "sys/AssetFiles.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

// Plays a table of tracks in turn, one per StartTrack call, through one player object each. The
// current index is shared by the static functions and saved in the settings at each start. The
// volume sent to a player is the music volume times the track's own factor, so 0.8 becomes 0.4 for
// the second track.
const GameMusic::Track GameMusic::aMusicFile[GameMusic::kTrackCount] = {
    {Asset::kMusicTracks[0].szName, 1.0f, "Ignition"},
    {Asset::kMusicTracks[1].szName, 0.5f, "Drift Field"},
    {Asset::kMusicTracks[2].szName, 0.7f, "Perihelion"},
    {Asset::kMusicTracks[3].szName, 0.7f, "Last Gate"},
};

GameMusic* GameMusic::apMusic[GameMusic::kTrackCount] = {};
bool GameMusic::fInited = false;
int GameMusic::itrackCurrent = -1;
float GameMusic::fltVolume = 1.0f;

namespace {
// A true modulo: a stored index edited to -7 or 2147483647 still gives a
// track, and the step cannot overflow.
int NextTrack(int current)
{
    // For -7 the remainder of -6 by 4 is -2, which becomes track 2; 2147483647 gives 0.
    long long next = (static_cast<long long>(current) + 1) % GameMusic::kTrackCount;
    return static_cast<int>(next < 0 ? next + GameMusic::kTrackCount : next);
}
// The last started track; none before the first start or while the index
// still holds a stored value outside the table.
GameMusic* CurrentTrack()
{
    int index = GameMusic::itrackCurrent;
    if (!GameMusic::fInited || index < 0 || index >= GameMusic::kTrackCount)
        return nullptr;
    return GameMusic::apMusic[index];
}
} // namespace

void GameMusic::InitTracks()
{
    if (fInited)
        return;
    for (int i = 0; i < kTrackCount; ++i)
        apMusic[i] = new GameMusic(aMusicFile[i].szFile);
    // Taken as stored, perhaps outside the table, until NextTrack brings it into range.
    itrackCurrent = GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex);
    fInited = true;
}

void GameMusic::StartTrack()
{
    InitTracks();
    itrackCurrent = NextTrack(itrackCurrent);
    // Saved whatever the volume, so a silent race uses up its turn too.
    GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, itrackCurrent);
    GameMusic* track = CurrentTrack();
    if (track && fltVolume > 0.0f) {
        // Set before playing, so the track starts at the right loudness.
        track->SetVolume(fltVolume * aMusicFile[itrackCurrent].flVolumeFactor);
        track->Play();
    }
}

void GameMusic::StopTrack()
{
    GameMusic* track = CurrentTrack();
    if (track && fltVolume > 0.0f)
        track->Stop();
}

void GameMusic::SetTrackVolume(float volume)
{
    // Kept even with no current track, for the next StartTrack to use.
    fltVolume = volume;
    if (GameMusic* track = CurrentTrack())
        track->SetVolume(volume * aMusicFile[itrackCurrent].flVolumeFactor);
}

GameMusic::GameMusic(const char* file)
    : m_pmovie(std::make_unique<TrackPlayer>(file))
{}

// Defined here because the header only declares TrackPlayer, and unique_ptr needs the full type to
// delete it.
GameMusic::~GameMusic() = default;

void GameMusic::Play() { m_pmovie->Play(); }

void GameMusic::Stop() { m_pmovie->Stop(); }

void GameMusic::SetVolume(float volume) { m_pmovie->SetVolume(volume); }

bool GameMusic::IsPlaying() const { return m_pmovie->IsPlaying(); }
