// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// A small, fixed pseudo-random generator (splitmix64): every asset is made
// from its own seed, so the output never depends on the C library or on the
// order in which the assets are built.
class Random {
public:
    explicit Random(uint64_t seed)
        : m_state(seed)
    {}

    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Uniform in [-1, 1).
    double Signed() { return 2.0 * Unit() - 1.0; }
    int Below(int n) { return static_cast<int>(Unit() * n); }

private:
    uint64_t m_state;
};

// Stateless hash of lattice coordinates, for noise that must be periodic.
inline double HashUnit(int x, int y, uint32_t seed)
{
    uint64_t h = static_cast<uint32_t>(x) * 0x9E3779B1ull ^ static_cast<uint32_t>(y) * 0x85EBCA77ull ^
                 static_cast<uint64_t>(seed) * 0xC2B2AE3Dull;
    Random r(h);
    return r.Unit();
}
