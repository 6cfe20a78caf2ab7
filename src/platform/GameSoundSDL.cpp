// SPDX-License-Identifier: MIT
#include "platform/GameSoundSDL.h"

#include "platform/AudioDevice.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <SDL_mixer.h>

GameSoundSDL::GameSoundSDL(const char* name)
    : m_path(FindResource(name, "Sounds")),
      m_pchunk(nullptr),
      m_ichannel(-1)
{
    // The device opens now, as before, so the first effect does not wait for it.
    if (!m_path.empty())
        AudioDeviceReady();
}

bool GameSoundSDL::Load()
{
    if (m_fTriedLoad)
        return m_pchunk != nullptr;
    m_fTriedLoad = true;
    if (m_path.empty() || !AudioDeviceReady())
        return false;
    SDL_RWops* stream = OpenAudioFile(m_path, kMaxSoundFileBytes, "sound");
    if (!stream)
        return false;
    m_pchunk = Mix_LoadWAV_RW(stream, 1);
    if (!m_pchunk)
        LogLine("Audio: cannot load sound %s (%s)", m_path.c_str(), Mix_GetError());
    return m_pchunk != nullptr;
}

GameSoundSDL::~GameSoundSDL()
{
    if (m_pchunk)
        Mix_FreeChunk(m_pchunk); // halts any channel still playing it
}

void GameSoundSDL::Play()
{
    if (!Load() || IsPlaying())
        return;
    // No free channel means the effect is dropped, as a busy mixer would.
    m_ichannel = Mix_PlayChannel(-1, m_pchunk, 0);
}

void GameSoundSDL::Stop()
{
    if (IsPlaying())
        Mix_HaltChannel(m_ichannel);
}

bool GameSoundSDL::IsPlaying() const
{
    // The channel may have finished and been taken by another effect since.
    return m_pchunk && m_ichannel >= 0 && Mix_Playing(m_ichannel) && Mix_GetChunk(m_ichannel) == m_pchunk;
}
