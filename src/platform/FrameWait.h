// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

// What the frame loop waits after a frame: what is left of minFrame since
// frameStart, and never more than minFrame, even when the clock has jumped
// (now before frameStart) or the frame overran (then nothing).
std::chrono::microseconds FrameWaitTime(std::chrono::steady_clock::time_point frameStart,
                                        std::chrono::steady_clock::time_point now, std::chrono::microseconds minFrame);

// Sleeps for wait at most; a signal (SIGTERM, SIGINT) ends the sleep at once
// so that the loop sees the quit it asks for.
void SleepUnlessSignalled(std::chrono::microseconds wait);
