// SPDX-License-Identifier: MIT
#include "platform/Memory.h"

#include <malloc.h>

#include <cstdlib>

void ReturnFreedMemoryToSystem() { malloc_trim(0); }

void KeepFreedMemoryBetweenFrames()
{
    // 32 MiB is the largest mapping threshold the library accepts; the trim
    // threshold is above what a deep frame frees at once. A value the user
    // gave the library through its environment stands.
    if (std::getenv("MALLOC_MMAP_THRESHOLD_") == nullptr)
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    if (std::getenv("MALLOC_TRIM_THRESHOLD_") == nullptr)
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
}

void FreedMemoryReturner::FrameShown()
{
    if (++m_cFrames < kFramesBetweenReturns)
        return;
    m_cFrames = 0;
    ReturnFreedMemoryToSystem();
}
