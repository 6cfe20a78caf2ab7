// SPDX-License-Identifier: MIT
#include "world/Throttle.h"

#include <algorithm>

float GameThrottleStep(float v, bool fUp)
{
    // Summed in double and rounded once to float; from 0.9 a step up stops at 1.
    if (fUp)
        return std::min(1.0f, static_cast<float>(static_cast<double>(v) + 0.2));
    return std::max(0.0f, static_cast<float>(static_cast<double>(v) - 0.2));
}
