// SPDX-License-Identifier: MIT
#include "platform/GameMusicSDL.h"

#include "platform/AudioDevice.h"
#include "sys/DataFile.h"
#include "sys/Log.h"
#include "platform/Mp3Stream.h"
#include "sys/Resources.h"

namespace {
// The track that holds the mixer's one music stream.
GameMusicSDL* s_pmusicPlaying = nullptr;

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
    : m_path(FindResource(file, "Music"))
{
    if (m_path.empty() || !AudioDeviceReady()) {
        m_path.clear();
        return;
    }
    // Read up to the first frame now, so that a file that is no MP3 says so
    // once; the decoder itself is held only while the track plays.
    std::string why;
    std::unique_ptr<Mp3Stream> pstream(Mp3Stream::Open(m_path, kMaxMusicFileBytes, &why));
    if (!pstream) {
        LogLine("Audio: cannot load music %s (%s)", m_path.c_str(), why.c_str());
        m_path.clear();
    }
}

GameMusicSDL::~GameMusicSDL() { Stop(); }

void GameMusicSDL::Play()
{
    if (m_path.empty() || IsPlaying())
        return;
    Stop(); // a stream that could not be decoded any more
    if (s_pmusicPlaying)
        s_pmusicPlaying->Stop();
    std::string why;
    m_pstream.reset(Mp3Stream::Open(m_path, kMaxMusicFileBytes, &why));
    if (!m_pstream) {
        LogLine("Audio: cannot play music %s (%s)", m_path.c_str(), why.c_str());
        return;
    }
    AudioStartMusic(m_pstream.get(), MixerVolume(m_flVolume));
    s_pmusicPlaying = this;
}

void GameMusicSDL::Stop()
{
    if (!m_pstream)
        return;
    AudioStopMusic(m_pstream.get());
    m_pstream.reset();
    if (s_pmusicPlaying == this)
        s_pmusicPlaying = nullptr;
}

bool GameMusicSDL::IsPlaying() const { return m_pstream && AudioIsMusicPlaying(m_pstream.get()); }

void GameMusicSDL::SetVolume(float volume)
{
    if (m_path.empty())
        return;
    m_flVolume = volume;
    if (IsPlaying())
        AudioSetMusicLevel(MixerVolume(volume));
}
