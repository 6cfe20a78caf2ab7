// SPDX-License-Identifier: MIT
#include "audio/FrameRing.h"

#include <algorithm>

// Passes frames through a fixed buffer using two running counts. Write alone stores the written
// count and Read alone the read count, which is why there may be only one thread on each side.
FrameRing::FrameRing(size_t capacityFrames)
    : m_asamples(capacityFrames * 2),
      m_cframes(capacityFrames)
{}

size_t FrameRing::WritableFrames() const
{
    return m_cframes - (m_cwritten.load(std::memory_order_relaxed) - m_cread.load(std::memory_order_acquire));
}

size_t FrameRing::ReadableFrames() const
{
    return m_cwritten.load(std::memory_order_acquire) - m_cread.load(std::memory_order_relaxed);
}

size_t FrameRing::Write(const int16_t* pframes, size_t frames)
{
    const size_t written = m_cwritten.load(std::memory_order_relaxed);
    frames = std::min(frames, WritableFrames());
    for (size_t i = 0; i < frames;) {
        // With 8 frames of room and 6 written, 5 more go in as 2 at index 6, then 3 at index 0.
        const size_t at = (written + i) % m_cframes;
        const size_t run = std::min(frames - i, m_cframes - at);
        std::copy_n(pframes + i * 2, run * 2, m_asamples.begin() + std::ptrdiff_t(at * 2));
        i += run;
    }
    // Stored after the copy, with release, so a reader that sees the new count also sees the
    // samples.
    m_cwritten.store(written + frames, std::memory_order_release);
    return frames;
}

size_t FrameRing::Read(int16_t* pframes, size_t frames)
{
    const size_t read = m_cread.load(std::memory_order_relaxed);
    frames = std::min(frames, ReadableFrames());
    for (size_t i = 0; i < frames;) {
        const size_t at = (read + i) % m_cframes;
        const size_t run = std::min(frames - i, m_cframes - at);
        std::copy_n(m_asamples.begin() + std::ptrdiff_t(at * 2), run * 2, pframes + i * 2);
        i += run;
    }
    // Frees the space only once the samples are copied out.
    m_cread.store(read + frames, std::memory_order_release);
    return frames;
}
