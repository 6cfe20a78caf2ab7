// SPDX-License-Identifier: MIT
#include "sys/Clock.h"

#include <chrono>

uint64_t MonotonicMicroseconds()
{
    // steady_clock never steps back, so later minus earlier cannot wrap the unsigned type.
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}
