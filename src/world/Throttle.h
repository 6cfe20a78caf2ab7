// SPDX-License-Identifier: MIT
#pragma once

// One throttle step of a fifth up or down from v, kept within 0 and 1: what
// a throttle key does, and what the par pilot may do in one decision.
float GameThrottleStep(float v, bool fUp);
