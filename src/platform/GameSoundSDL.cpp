// SPDX-License-Identifier: MIT
#include "platform/GameSoundSDL.h"

#include "platform/AudioDevice.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <SDL_mixer.h>

#include <string>

GameSoundSDL::GameSoundSDL(const char* name)
    : m_pchunk(nullptr),
      m_ichannel(-1)
{
    std::string path = FindResource(name, "Sounds");
    if (path.empty() || !AudioDeviceReady())
        return;
    SDL_RWops* stream = OpenAudioFile(path, kMaxSoundFileBytes, "sound");
    if (!stream)
        return;
    m_pchunk = Mix_LoadWAV_RW(stream, 1);
    if (!m_pchunk)
        LogLine("Audio: cannot load sound %s (%s)", path.c_str(), Mix_GetError());
}

GameSoundSDL::~GameSoundSDL()
{
    if (m_pchunk)
        Mix_FreeChunk(m_pchunk); // halts any channel still playing it
}

void GameSoundSDL::Play()
{
    if (!m_pchunk || IsPlaying())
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
