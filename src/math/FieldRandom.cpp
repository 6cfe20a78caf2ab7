// SPDX-License-Identifier: MIT
#include "math/FieldRandom.h"

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

} // namespace

FieldRandom::FieldRandom(uint32_t seed)
    : m_state(0)
{
    // As PCG's own seeding does: one step from zero, add the seed, one more
    // step, so that neighbouring seeds start far apart.
    Next32();
    m_state += seed;
    Next32();
}

uint32_t FieldRandom::Next32()
{
    const uint64_t old = m_state;
    m_state = old * kMultiplier + kIncrement;
    const auto xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
    const auto rotation = uint32_t(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((32u - rotation) & 31u));
}

int FieldRandom::Next() { return int(Next32() >> 1u); }
