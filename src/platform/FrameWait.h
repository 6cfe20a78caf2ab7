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

// How far apart an idle menu's frames are drawn: far enough that frames
// costing frameCpu of processor time (all threads) take about
// kIdleCoreShare of one core, but no closer than fastest and no farther than
// slowest. A software renderer at a large size spends a core's tens of
// milliseconds on a frame that shows the backdrop's gate a little further
// turned.
inline constexpr double kIdleCoreShare = 0.2;
std::chrono::microseconds IdleFramePeriod(std::chrono::microseconds frameCpu, std::chrono::microseconds fastest,
                                          std::chrono::microseconds slowest);

// Processor time the whole process has used, all its threads.
std::chrono::microseconds ProcessCpuTime();
