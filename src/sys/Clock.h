// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A monotonic clock reading in microseconds; only differences mean anything.
uint64_t MonotonicMicroseconds();
