// SPDX-License-Identifier: MIT
#pragma once

// Hands memory the program has freed back to the system. A new world frees
// and allocates some hundred megabytes across the renderer's threads; the C
// library keeps what was freed in scattered pieces, so without this the
// resident size climbs race after race although nothing is lost.
void ReturnFreedMemoryToSystem();

// Sets the C library's thresholds once, before the first frame: the GL
// driver frees and takes back some megabytes every frame, and with the
// library's moving thresholds that memory went back to the system at each
// frame's end, only to be faulted in again by the next. Blocks from 32 MiB
// up still get their own mappings, and ReturnFreedMemoryToSystem still hands
// everything back when a world is replaced.
void KeepFreedMemoryBetweenFrames();

// Hands freed memory back every kFramesBetweenReturns frames shown. The
// thresholds above keep what a frame frees for the next, but the driver
// frees in scattered pieces that later frames do not all reuse: over a race
// at 1920 x 1080 some 20 MiB more of the heap stayed resident though free.
// Two seconds apart at 60 Hz, the trim (0.4 to 0.9 ms, at most 4) and the
// pages faulted in again cost little; every 30 frames lowered no peak.
class FreedMemoryReturner {
public:
    void FrameShown();

    static constexpr int kFramesBetweenReturns = 120;

private:
    int m_cFrames = 0;
};
