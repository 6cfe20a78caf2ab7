// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Value noise on a lattice that repeats every periodX by periodY cells
// (a period of 0 means no repetition on that axis). Coordinates are in cells.
double PeriodicValueNoise(double x, double y, int periodX, int periodY, uint32_t seed);

// Fractal sum of octaves; each octave doubles the frequency and the period,
// so the sum repeats with the base period.
double PeriodicFbm(double x, double y, int periodX, int periodY, int octaves, double gain, uint32_t seed);
