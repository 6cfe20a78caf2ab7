// SPDX-License-Identifier: MIT
#include "audio/EffectPlayer.h"

#include "audio/AudioOutput.h"
#include "audio/EffectDecoder.h"
#include "sys/DataFile.h"
#include "sys/Log.h"
#include "sys/Resources.h"

#include <sys/stat.h>

// Turns a sound file into a clip the mixer can play and keeps the voice it plays on. Decode
// touches no member, so the constructor can run it on another thread, while Load either collects
// that result or decodes on the spot. The clip is set only when reading, parsing and converting
// all succeed; otherwise the reason goes back to Load, which logs it.
EffectPlayer::Decoded EffectPlayer::Decode(const std::string& path)
{
    Decoded decoded;
    std::vector<unsigned char> bytes;
    PcmSamples pcm;
    auto pclip = std::make_unique<AudioClip>();
    if (ReadDataFile(path, kMaxSoundFileBytes, &bytes, &decoded.why) &&
        ReadEffectSamples(bytes.data(), bytes.size(), &pcm, &decoded.why) &&
        ConvertForMixer(pcm, pclip.get(), &decoded.why))
        decoded.pclip = std::move(pclip);
    return decoded;
}

EffectPlayer::EffectPlayer(const char* name)
    : m_path(FindResource(name, "Sounds"))
{
    // The device opens now, as before, so the first effect does not wait for it.
    if (m_path.empty() || !AudioOutputReady())
        return;
    struct stat info = {};
    if (stat(m_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) >= kDecodeAheadBytes &&
        size_t(info.st_size) <= kMaxSoundFileBytes)
        m_decoding = std::async(std::launch::async, &EffectPlayer::Decode, m_path);
}

EffectPlayer::~EffectPlayer()
{
    // Play may never have been called, so a decoding can still be running here.
    if (m_decoding.valid())
        m_decoding.wait();
    // The mixer was given a bare pointer to the clip, which is freed right after this body.
    if (Mixer* pmixer = OutputMixer())
        pmixer->ForgetClip(m_pclip.get());
}

bool EffectPlayer::Load()
{
    if (m_fTriedLoad)
        return m_pclip != nullptr;
    // Set before the attempt, so a failure is logged once and not tried again.
    m_fTriedLoad = true;
    if (m_path.empty() || !AudioOutputReady())
        return false;
    // get leaves the future invalid, so the destructor has nothing to wait for afterwards.
    Decoded decoded = m_decoding.valid() ? m_decoding.get() : Decode(m_path);
    if (!decoded.pclip) {
        LogLine("Audio: cannot load sound %s (%s)", m_path.c_str(), decoded.why.c_str());
        return false;
    }
    m_pclip = std::move(decoded.pclip);
    return true;
}

void EffectPlayer::Play()
{
    if (!Load() || IsPlaying())
        return;
    m_idVoice = OutputMixer()->StartClip(m_pclip.get());
}

void EffectPlayer::Loop(float rate, int level)
{
    if (!Load())
        return;
    if (IsPlaying())
        OutputMixer()->SetRateAndLevel(m_idVoice, rate, level);
    else
        m_idVoice = OutputMixer()->StartLoop(m_pclip.get(), rate, level);
}

void EffectPlayer::Stop()
{
    // A clip exists only if Load found a mixer, so the pointer needs no check.
    if (m_pclip)
        OutputMixer()->Stop(m_idVoice);
}

bool EffectPlayer::IsPlaying() const { return m_pclip && OutputMixer()->IsPlaying(m_idVoice); }
