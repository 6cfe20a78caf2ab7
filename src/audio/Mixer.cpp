// SPDX-License-Identifier: MIT
#include "audio/Mixer.h"

#include "audio/FrameRing.h"

#include <algorithm>

namespace {
// Periods are mixed in parts of at most this many frames, on the stack.
const int kPartFrames = 1024;
} // namespace

// Turns a rate into 16.16 fixed point: 1.5 becomes 98304. The clamp keeps the step between 16384
// and 262144, so a voice always moves on and frac plus step fits 32 bits.
uint32_t Mixer::StepForRate(float rate) { return uint32_t(std::clamp(rate, 0.25f, 4.0f) * float(kUnitStep)); }

bool Mixer::AddVoiceAtRate(Voice* pvoice, int32_t* psum, int frames)
{
    const AudioClip& clip = *pvoice->pclip;
    const size_t size = clip.size();
    for (int frame = 0; frame < frames; ++frame) {
        if (pvoice->next >= size) {
            if (!pvoice->fLoop)
                return false;
            // A fast step can land past the end, so the overshoot is kept: in a clip of 10
            // samples, 14 wraps to 4.
            pvoice->next %= size;
        }
        size_t then = pvoice->next + 2;
        // The last frame has no neighbour: a loop blends into its first frame, a single pass holds
        // the last one.
        if (then >= size)
            then = pvoice->fLoop ? 0 : pvoice->next;
        // 64 bits, since a difference of up to 65535 times a fraction of up to 65535 overflows 32.
        const int64_t frac = pvoice->frac;
        int32_t gain = pvoice->level;
        if (pvoice->fadeLeft > 0)
            gain = gain * pvoice->fadeLeft / kFadeFrames;
        for (int side = 0; side < 2; ++side) {
            const int32_t a = clip[pvoice->next + size_t(side)], b = clip[then + size_t(side)];
            const int32_t v = a + int32_t((int64_t(b - a) * frac) >> 16);
            psum[frame * 2 + side] += v * gain / kMaxLevel;
        }
        // Whole frames move next, two samples each, and the rest stays in frac: 49152 + 98304 =
        // 147456 gives 2 frames and 16384.
        const uint32_t moved = pvoice->frac + pvoice->step;
        pvoice->next += size_t(moved >> 16) * 2;
        pvoice->frac = moved & (kUnitStep - 1);
        if (pvoice->fadeLeft > 0 && --pvoice->fadeLeft == 0)
            return false;
    }
    // A single pass that has just used its last sample counts as ended, so its voice is free
    // before the next period.
    return pvoice->fLoop || pvoice->next < size;
}

bool Mixer::AddVoice(Voice* pvoice, int32_t* psum, int frames)
{
    // Only a voice at its own speed and full level may take the plain path below, which ignores
    // step, frac and level.
    if (pvoice->step != kUnitStep || pvoice->level != kMaxLevel)
        return AddVoiceAtRate(pvoice, psum, frames);
    const AudioClip& clip = *pvoice->pclip;
    const bool fFading = pvoice->fadeLeft > 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (pvoice->next >= clip.size()) {
            if (!pvoice->fLoop)
                return false;
            pvoice->next = 0;
        }
        int32_t left = clip[pvoice->next];
        int32_t right = clip[pvoice->next + 1];
        if (fFading) {
            left = left * pvoice->fadeLeft / kFadeFrames;
            right = right * pvoice->fadeLeft / kFadeFrames;
        }
        psum[frame * 2] += left;
        psum[frame * 2 + 1] += right;
        pvoice->next += 2;
        if (fFading && --pvoice->fadeLeft == 0)
            return false;
    }
    return pvoice->fLoop || pvoice->next < clip.size();
}

void Mixer::Fill(int16_t* pframes, int frames)
{
    // Held for the whole period, so ForgetClip and StopMusic wait until their clip or ring is no
    // longer being read.
    std::lock_guard<std::mutex> lock(m_mutex);
    int16_t music[kPartFrames * kMixerChannels];
    // 32 bits leave room for every voice, the music and its tail at full scale; clipping waits
    // until all are added.
    int32_t sum[kPartFrames * kMixerChannels];
    while (frames > 0) {
        const int framesNow = std::min(frames, kPartFrames);
        const int samplesNow = framesNow * kMixerChannels;
        std::fill(sum, sum + samplesNow, 0);
        // A stopped stream's tail is added beside m_pmusic, so a replaced track fades under the
        // new one.
        if (m_imusicTail < m_cmusicTail) {
            const int tail = std::min(framesNow, m_cmusicTail - m_imusicTail) * kMixerChannels;
            for (int i = 0; i < tail; ++i)
                sum[i] += m_amusicTail[m_imusicTail * kMixerChannels + i];
            m_imusicTail += tail / kMixerChannels;
        }
        if (m_pmusic) {
            const size_t framesRead = m_pmusic->Read(music, size_t(framesNow));
            for (size_t i = 0; i < framesRead * kMixerChannels; ++i)
                sum[i] += music[i] * m_musicLevel / kMaxLevel;
        }
        for (Voice& voice : m_avoice)
            if (voice.pclip && !AddVoice(&voice, sum, framesNow))
                voice.pclip = nullptr;
        for (Voice& voice : m_avoiceFading)
            if (voice.pclip && !AddVoice(&voice, sum, framesNow))
                voice.pclip = nullptr;
        for (int i = 0; i < samplesNow; ++i)
            pframes[i] = int16_t(std::clamp(sum[i], int32_t(INT16_MIN), int32_t(INT16_MAX)));
        pframes += samplesNow;
        frames -= framesNow;
    }
}

// The caller holds m_mutex. The copy keeps position, rate and level, so the sound goes on from
// where it was; clearing pclip frees the active voice at once.
void Mixer::FadeOut(Voice* pvoice)
{
    // A fading voice with the least left makes room when all of them fade.
    Voice* pslot =
        std::min_element(std::begin(m_avoiceFading), std::end(m_avoiceFading), [](const Voice& a, const Voice& b) {
            // A free slot counts as -1, below any fade, so it is taken first.
            return (a.pclip ? a.fadeLeft : -1) < (b.pclip ? b.fadeLeft : -1);
        });
    *pslot = *pvoice;
    pslot->fadeLeft = kFadeFrames;
    pvoice->pclip = nullptr;
}

Mixer::VoiceId Mixer::StartClip(const AudioClip* pclip, bool fLoop)
{
    // The mixing loops read two samples a frame and wrap by the clip's size, so less than one
    // frame is refused.
    if (!pclip || pclip->size() < size_t(kMixerChannels))
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    Voice* pvoice = std::find_if(std::begin(m_avoice), std::end(m_avoice),
                                 [](const Voice& voice) { return voice.pclip == nullptr; });
    if (pvoice == std::end(m_avoice)) {
        // Ids only grow, so the lowest belongs to the oldest start.
        pvoice = std::min_element(std::begin(m_avoice), std::end(m_avoice),
                                  [](const Voice& a, const Voice& b) { return a.id < b.id; });
        FadeOut(pvoice);
    }
    *pvoice = Voice{pclip, 0, ++m_idLast, fLoop, 0, kUnitStep, 0, kMaxLevel};
    return pvoice->id;
}

Mixer::VoiceId Mixer::StartLoop(const AudioClip* pclip, float rate, int level)
{
    const VoiceId id = StartClip(pclip, true);
    SetRateAndLevel(id, rate, level);
    return id;
}

void Mixer::SetRateAndLevel(VoiceId id, float rate, int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& voice : m_avoice)
        if (id != 0 && voice.pclip && voice.id == id) {
            voice.step = StepForRate(rate);
            voice.level = std::clamp(level, 0, kMaxLevel);
        }
}

bool Mixer::IsPlaying(VoiceId id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return id != 0 && std::any_of(std::begin(m_avoice), std::end(m_avoice),
                                  [id](const Voice& voice) { return voice.pclip && voice.id == id; });
}

void Mixer::Stop(VoiceId id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& voice : m_avoice)
        if (id != 0 && voice.pclip && voice.id == id)
            FadeOut(&voice);
}

void Mixer::ForgetClip(const AudioClip* pclip)
{
    if (!pclip)
        return;
    // Fill takes the same lock, so once this returns no voice reads the clip.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Voice& voice : m_avoice)
        if (voice.pclip == pclip)
            voice.pclip = nullptr;
    for (Voice& voice : m_avoiceFading)
        if (voice.pclip == pclip)
            voice.pclip = nullptr;
}

int Mixer::PlayingEffectCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(std::count_if(std::begin(m_avoice), std::end(m_avoice),
                             [](const Voice& voice) { return voice.pclip != nullptr; }));
}

// The caller holds m_mutex, which cannot be locked twice. Up to 441 frames are copied out of the
// ring, so the fade needs nothing from its owner afterwards.
void Mixer::StopMusicLocked()
{
    if (!m_pmusic)
        return;
    int16_t tail[kFadeFrames * kMixerChannels];
    const int frames = int(m_pmusic->Read(tail, size_t(kFadeFrames)));
    for (int frame = 0; frame < frames; ++frame)
        for (int side = 0; side < kMixerChannels; ++side) {
            const int i = frame * kMixerChannels + side;
            // At level 64, sample 1000 in frame 220 becomes 500, then 500 * 221 / 441 = 250.
            m_amusicTail[i] = int16_t(tail[i] * m_musicLevel / kMaxLevel * (kFadeFrames - frame) / kFadeFrames);
        }
    m_cmusicTail = frames;
    m_imusicTail = 0;
    m_pmusic = nullptr;
}

void Mixer::StartMusic(FrameRing* pring, int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Starting the ring that already plays only sets its level, with no fade.
    if (m_pmusic != pring)
        StopMusicLocked();
    m_pmusic = pring;
    m_musicLevel = std::clamp(level, 0, kMaxLevel);
}

void Mixer::StopMusic(const FrameRing* pring)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An owner whose stream was replaced stops nothing here, so it cannot cut off the new one.
    if (pring && m_pmusic == pring)
        StopMusicLocked();
}

void Mixer::SetMusicLevel(int level)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_musicLevel = std::clamp(level, 0, kMaxLevel);
}

int Mixer::MusicLevel() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_musicLevel;
}

bool Mixer::IsMusicPlaying(const FrameRing* pring) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The comparison comes first, so only the ring the mixer holds is asked.
    return pring && m_pmusic == pring && !pring->IsDrained();
}
