// SPDX-License-Identifier: MIT
#include "audio/TrackPlayer.h"

#include "audio/AudioOutput.h"
#include "audio/FrameRing.h"
#include "audio/Mixer.h"
#include "audio/Mp3Stream.h"
#include "sys/DataFile.h"
#include "sys/Log.h"
#include "sys/Resources.h"

#include <chrono>
#include <vector>

namespace {
// The ring holds about 0.75 s: storage may stall that long before a period
// goes short. The decoder tops it up in parts of about 46 ms, looking every
// 10 ms, far more often than the device's 23 ms periods drain one part.
const size_t kRingFrames = 32768;
const size_t kPartFrames = 2048;
const auto kDecodeInterval = std::chrono::milliseconds(10);

// The track that holds the mixer's one music stream.
TrackPlayer* s_pmusicPlaying = nullptr;

int MixerLevel(float volume)
{
    if (!(volume > 0.0f))
        return 0;
    if (volume >= 1.0f)
        return Mixer::kMaxLevel;
    return int(volume * Mixer::kMaxLevel);
}
} // namespace

TrackPlayer::TrackPlayer(const char* file)
    : m_path(FindResource(file, "Music"))
{
    if (m_path.empty() || !AudioOutputReady()) {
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

TrackPlayer::~TrackPlayer() { Stop(); }

bool TrackPlayer::DecodePart()
{
    if (m_pring->WritableFrames() < kPartFrames)
        return true;
    int16_t frames[kPartFrames * kMixerChannels];
    m_pring->Write(frames, m_pstream->ReadLooping(frames, kPartFrames));
    if (!m_pstream->IsDone())
        return true;
    m_pring->MarkEnded();
    return false;
}

void TrackPlayer::DecodeAhead()
{
    std::unique_lock<std::mutex> lock(m_mutexWake);
    while (!m_fStopping && DecodePart())
        m_wake.wait_for(lock, kDecodeInterval, [this] { return m_fStopping.load(); });
}

void TrackPlayer::Play()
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
    m_pring = std::make_unique<FrameRing>(kRingFrames);
    // The first part is there before the mixer asks for it.
    if (DecodePart()) {
        m_fStopping = false;
        m_decoder = std::thread(&TrackPlayer::DecodeAhead, this);
    }
    OutputMixer()->StartMusic(m_pring.get(), MixerLevel(m_flVolume));
    s_pmusicPlaying = this;
}

void TrackPlayer::Stop()
{
    if (!m_pstream)
        return;
    OutputMixer()->StopMusic(m_pring.get());
    if (m_decoder.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutexWake);
            m_fStopping = true;
        }
        m_wake.notify_one();
        m_decoder.join();
    }
    m_pring.reset();
    m_pstream.reset();
    if (s_pmusicPlaying == this)
        s_pmusicPlaying = nullptr;
}

bool TrackPlayer::IsPlaying() const { return m_pstream && OutputMixer()->IsMusicPlaying(m_pring.get()); }

void TrackPlayer::SetVolume(float volume)
{
    if (m_path.empty())
        return;
    m_flVolume = volume;
    if (IsPlaying())
        OutputMixer()->SetMusicLevel(MixerLevel(volume));
}
