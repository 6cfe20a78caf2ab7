// SPDX-License-Identifier: MIT
#include "audio/EffectPlayer.h"

#include "audio/AudioOutput.h"
#include "platform/AiffDecoder.h"
#include "platform/DataFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

// An effect is held whole in memory: one much longer is no effect, and a
// low-rate file near the size cap would take hundreds of megabytes.
const int kMaxEffectSeconds = 60;

// The file's samples in the mixer's rate and channels: mono goes to both
// sides, and another rate is resampled linearly, which is plenty for short
// effects (the game's own are at the mixer's rate already).
bool ConvertForMixer(const PcmSamples& pcm, AudioClip* pclip, std::string* pwhy)
{
    const size_t cFramesIn = pcm.samples.size() / size_t(pcm.channels);
    if (cFramesIn / size_t(pcm.rate) >= size_t(kMaxEffectSeconds)) {
        *pwhy = "longer than " + std::to_string(kMaxEffectSeconds) + " s";
        return false;
    }
    const auto sampleAt = [&pcm](size_t frame, int side) {
        return pcm.samples[frame * size_t(pcm.channels) + size_t(side % pcm.channels)];
    };
    const double step = double(pcm.rate) / kMixerRate;
    const size_t cFramesOut = size_t(double(cFramesIn) / step);
    pclip->resize(cFramesOut * kMixerChannels);
    for (size_t i = 0; i < cFramesOut; ++i) {
        const double at = double(i) * step;
        const size_t before = std::min(size_t(at), cFramesIn - 1);
        const size_t after = std::min(before + 1, cFramesIn - 1);
        const double weight = at - double(before);
        for (int side = 0; side < kMixerChannels; ++side)
            (*pclip)[i * kMixerChannels + size_t(side)] =
                int16_t(std::lround(sampleAt(before, side) * (1.0 - weight) + sampleAt(after, side) * weight));
    }
    return true;
}

} // namespace

EffectPlayer::Decoded EffectPlayer::Decode(const std::string& path)
{
    Decoded decoded;
    std::vector<unsigned char> bytes;
    PcmSamples pcm;
    auto pclip = std::make_unique<AudioClip>();
    if (ReadDataFile(path, kMaxSoundFileBytes, &bytes, &decoded.why) &&
        DecodeAiff(bytes.data(), bytes.size(), &pcm, &decoded.why) && ConvertForMixer(pcm, pclip.get(), &decoded.why))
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
    if (m_decoding.valid())
        m_decoding.wait();
    if (Mixer* pmixer = OutputMixer())
        pmixer->ForgetClip(m_pclip.get());
}

bool EffectPlayer::Load()
{
    if (m_fTriedLoad)
        return m_pclip != nullptr;
    m_fTriedLoad = true;
    if (m_path.empty() || !AudioOutputReady())
        return false;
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

void EffectPlayer::Stop()
{
    if (m_pclip)
        OutputMixer()->Stop(m_idVoice);
}

bool EffectPlayer::IsPlaying() const { return m_pclip && OutputMixer()->IsPlaying(m_idVoice); }
