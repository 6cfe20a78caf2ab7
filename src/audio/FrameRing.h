// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

// Stereo 16-bit frames handed from one writing thread (a decoder) to one
// reading thread (the mixer) without a lock, so that a slow read of the file
// can never hold up the device.
class FrameRing {
public:
    explicit FrameRing(size_t capacityFrames);
    FrameRing(const FrameRing&) = delete;
    FrameRing& operator=(const FrameRing&) = delete;

    // The writer's side: how many frames fit now, and copying some in.
    size_t WritableFrames() const;
    size_t Write(const int16_t* pframes, size_t frames);
    // The writer will add nothing more.
    void MarkEnded() { m_fEnded.store(true, std::memory_order_release); }

    // The reader's side.
    size_t ReadableFrames() const;
    size_t Read(int16_t* pframes, size_t frames);
    // Ended and read to its last frame.
    bool IsDrained() const { return m_fEnded.load(std::memory_order_acquire) && ReadableFrames() == 0; }

private:
    std::vector<int16_t> m_asamples;
    const size_t m_cframes;
    // Frames written and read since the start; their difference is what waits.
    std::atomic<size_t> m_cwritten{0};
    std::atomic<size_t> m_cread{0};
    std::atomic<bool> m_fEnded{false};
};
