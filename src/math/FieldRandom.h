// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The pseudo-random generator a race's world draws its field and course
// from. The algorithm is fixed and written down in docs/field-generator.md,
// so a field code names the same field on every machine and C library: a
// PCG32 step (64-bit state, XSH-RR output) whose top 31 bits are the draw.
class FieldRandom {
public:
    static constexpr int kMaxDraw = 0x7FFFFFFF;

    explicit FieldRandom(uint32_t seed);

    // The next integer in 0 .. 2^31 - 1.
    int Next();

private:
    uint32_t Next32();

    uint64_t m_state;
};
