// SPDX-License-Identifier: MIT
#include "platform/FrameWait.h"

#include <algorithm>
#include <ctime>

// Turns clock readings and processor cost into the pause between frames, and takes that pause.
// Nothing is kept between calls, so the caller holds the frame's start and its CPU readings.
std::chrono::microseconds FrameWaitTime(std::chrono::steady_clock::time_point frameStart,
                                        std::chrono::steady_clock::time_point now, std::chrono::microseconds minFrame)
{
    if (now < frameStart)
        return minFrame;
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - frameStart);
    return elapsed >= minFrame ? std::chrono::microseconds(0) : minFrame - elapsed;
}

void SleepUnlessSignalled(std::chrono::microseconds wait)
{
    if (wait.count() <= 0)
        return;
    timespec span;
    span.tv_sec = time_t(wait.count() / 1000000);
    // The remainder stays below a million, keeping tv_nsec in nanosleep's range: 1,500,000
    // microseconds gives 1 s and 500,000,000 ns.
    span.tv_nsec = long(wait.count() % 1000000) * 1000;
    // Not resumed after EINTR, unlike std::this_thread::sleep_for.
    nanosleep(&span, nullptr);
}

std::chrono::microseconds IdleFramePeriod(std::chrono::microseconds frameCpu, std::chrono::microseconds fastest,
                                          std::chrono::microseconds slowest)
{
    // A frame costing 30,000 microseconds gives a period of about 150,000, a fifth of it spent
    // working.
    const auto period = std::chrono::microseconds(static_cast<long long>(frameCpu.count() / kIdleCoreShare));
    return std::min(slowest, std::max(fastest, period));
}

std::chrono::microseconds ProcessCpuTime()
{
    timespec now;
    // A clock that cannot be read counts as zero.
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return std::chrono::microseconds(0);
    return std::chrono::microseconds(static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
}
