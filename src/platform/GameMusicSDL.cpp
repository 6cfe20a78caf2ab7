// SPDX-License-Identifier: MIT
#include "platform/GameMusicSDL.h"

#include "platform/AudioDevice.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <SDL_mixer.h>

#include <string>

namespace {
// The track that holds the mixer's one music stream.
const GameMusicSDL* s_pmusicPlaying = nullptr;

int MixerVolume(float volume)
{
    if (!(volume > 0.0f))
        return 0;
    if (volume >= 1.0f)
        return kAudioMixerMaxLevel;
    return int(volume * kAudioMixerMaxLevel);
}
} // namespace

GameMusicSDL::GameMusicSDL(const char* file)
    : m_pmusic(nullptr),
      m_flVolume(1.0f)
{
    std::string path = FindResource(file, "Music");
    if (path.empty() || !AudioDeviceReady())
        return;
    SDL_RWops* stream = OpenAudioFile(path, kMaxMusicFileBytes, "music");
    if (!stream)
        return;
    m_pmusic = Mix_LoadMUS_RW(stream, 1);
    if (!m_pmusic)
        LogLine("Audio: cannot load music %s (%s)", path.c_str(), Mix_GetError());
}

GameMusicSDL::~GameMusicSDL()
{
    Stop();
    if (m_pmusic)
        Mix_FreeMusic(static_cast<Mix_Music*>(m_pmusic));
}

void GameMusicSDL::Play()
{
    if (!m_pmusic || IsPlaying())
        return;
    Mix_VolumeMusic(MixerVolume(m_flVolume));
    if (Mix_PlayMusic(static_cast<Mix_Music*>(m_pmusic), -1) != 0) {
        LogLine("Audio: cannot play music (%s)", Mix_GetError());
        return;
    }
    s_pmusicPlaying = this;
}

void GameMusicSDL::Stop()
{
    if (!m_pmusic || s_pmusicPlaying != this)
        return;
    Mix_HaltMusic();
    s_pmusicPlaying = nullptr;
}

bool GameMusicSDL::IsPlaying() const { return m_pmusic && s_pmusicPlaying == this && Mix_PlayingMusic(); }

void GameMusicSDL::SetVolume(float volume)
{
    if (!m_pmusic)
        return;
    m_flVolume = volume;
    if (IsPlaying())
        Mix_VolumeMusic(MixerVolume(volume));
}
