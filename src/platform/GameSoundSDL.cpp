// SPDX-License-Identifier: MIT
#include "platform/GameSoundSDL.h"

#include "platform/AiffDecoder.h"
#include "platform/AudioDevice.h"
#include "sys/DataFile.h"
#include "sys/Log.h"
#include "sys/Resources.h"

#include <algorithm>
#include <cmath>

namespace {

// An effect is held whole in memory: one much longer is no effect, and a
// low-rate file near the size cap would take hundreds of megabytes.
const int kMaxEffectSeconds = 60;

// The file's samples in the device's rate and channels: mono goes to both
// sides, and another rate is resampled linearly, which is plenty for short
// effects (the game's own are at the device's rate already).
bool ConvertForDevice(const PcmSamples& pcm, AudioClip* pclip, std::string* pwhy)
{
    const size_t cFramesIn = pcm.samples.size() / size_t(pcm.channels);
    if (cFramesIn / size_t(pcm.rate) >= size_t(kMaxEffectSeconds)) {
        *pwhy = "longer than " + std::to_string(kMaxEffectSeconds) + " s";
        return false;
    }
    const auto sampleAt = [&pcm](size_t frame, int side) {
        return pcm.samples[frame * size_t(pcm.channels) + size_t(side % pcm.channels)];
    };
    const double step = double(pcm.rate) / kAudioRate;
    const size_t cFramesOut = size_t(double(cFramesIn) / step);
    pclip->resize(cFramesOut * kAudioChannels);
    for (size_t i = 0; i < cFramesOut; ++i) {
        const double at = double(i) * step;
        const size_t before = std::min(size_t(at), cFramesIn - 1);
        const size_t after = std::min(before + 1, cFramesIn - 1);
        const double weight = at - double(before);
        for (int side = 0; side < kAudioChannels; ++side)
            (*pclip)[i * kAudioChannels + size_t(side)] =
                int16_t(std::lround(sampleAt(before, side) * (1.0 - weight) + sampleAt(after, side) * weight));
    }
    return true;
}

} // namespace

GameSoundSDL::GameSoundSDL(const char* name)
    : m_path(FindResource(name, "Sounds"))
{
    // The device opens now, as before, so the first effect does not wait for it.
    if (!m_path.empty())
        AudioDeviceReady();
}

GameSoundSDL::~GameSoundSDL() { AudioForgetClip(m_pclip.get()); }

bool GameSoundSDL::Load()
{
    if (m_fTriedLoad)
        return m_pclip != nullptr;
    m_fTriedLoad = true;
    if (m_path.empty() || !AudioDeviceReady())
        return false;
    std::vector<unsigned char> bytes;
    std::string why;
    PcmSamples pcm;
    auto pclip = std::make_unique<AudioClip>();
    if (!ReadDataFile(m_path, kMaxSoundFileBytes, &bytes, &why) ||
        !DecodeAiff(bytes.data(), bytes.size(), &pcm, &why) || !ConvertForDevice(pcm, pclip.get(), &why)) {
        LogLine("Audio: cannot load sound %s (%s)", m_path.c_str(), why.c_str());
        return false;
    }
    m_pclip = std::move(pclip);
    return true;
}

void GameSoundSDL::Play()
{
    if (!Load() || IsPlaying())
        return;
    m_ivoice = AudioStartClip(m_pclip.get());
}

void GameSoundSDL::Stop() { AudioStopClip(m_ivoice, m_pclip.get()); }

bool GameSoundSDL::IsPlaying() const { return AudioIsClipPlaying(m_ivoice, m_pclip.get()); }
