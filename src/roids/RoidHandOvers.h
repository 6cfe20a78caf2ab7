// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <iterator>

// When a frame hands the asteroids drawn so far to the rasteriser (a
// glFlush), tuned for Mesa's software rasteriser (llvmpipe; see
// docs/performance.md). It starts on only what it has been handed, so until
// then its threads wait while the main thread goes on. Two places hand
// over, both asked here, and at most kMostPerFrame times a frame:
// - during the occlusion test (Universe::DrawRoidsInView), after
//   kFirstKept asteroids kept and after kKeptGrowth times as many, so that
//   the nearest (the largest on screen) are drawn while the rest are tested;
// - in the batch drawn at the end, after an eighth and a quarter of a batch
//   of kSmallestBatchInParts or more, only in frames that ran the test:
//   without it (the start view, where few asteroids hide others) nothing
//   is left to overlap with, and the parts cost the start view 8 % at
//   1920x1080 on two threads and 16 to 25 % at 3840x2160.
// The rasteriser keeps a scene for every part in flight and never frees
// one: a fourth part in a frame cost 2 to 6 MB for good at 1920x1080.
// Plain logic: Roid (RoidRender.cpp) does the flushing. One per world, in
// its RoidResources.
class RoidHandOvers {
public:
    static constexpr int kFirstKept = 64;
    static constexpr int kKeptGrowth = 3;
    static constexpr size_t kSmallestBatchInParts = 128;
    static constexpr size_t kEndBatchShares[] = {8, 4}; // after count / 8 and count / 4
    static constexpr size_t kMostEndBatchParts = std::size(kEndBatchShares);
    static constexpr int kMostPerFrame = 2;

    // Roid::RenderStart: a new frame, not (yet) one that tests.
    void StartFrame()
    {
        m_cTaken = 0;
        m_fTesting = false;
        m_cKeptAtNext = kFirstKept;
    }
    // The occlusion test runs this frame.
    void StartOcclusionTest() { m_fTesting = true; }
    // Whether keeping the cKept-th asteroid in the test hands over.
    bool AfterKept(int cKept)
    {
        if (cKept != m_cKeptAtNext)
            return false;
        m_cKeptAtNext *= kKeptGrowth;
        return true;
    }
    // Whether drawing the end batch's asteroids from the one after `drawn`
    // to `upTo` of `count` passes a point where a part is handed over.
    bool PassesInEndBatch(size_t drawn, size_t upTo, size_t count) const
    {
        if (!m_fTesting || count < kSmallestBatchInParts)
            return false;
        for (const size_t divisor : kEndBatchShares)
            if (drawn < count / divisor && upTo >= count / divisor)
                return true;
        return false;
    }
    // Counts a hand-over about to be made; false once the frame has had its share.
    bool Take()
    {
        if (m_cTaken >= kMostPerFrame)
            return false;
        ++m_cTaken;
        return true;
    }
    int GetCountThisFrame() const { return m_cTaken; }

private:
    int m_cTaken = 0;
    bool m_fTesting = false;
    int m_cKeptAtNext = kFirstKept;
};
