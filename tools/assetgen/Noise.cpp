// SPDX-License-Identifier: MIT
#include "Noise.h"

#include "Random.h"

#include <cmath>

namespace {

// Builds noise that tiles: the four lattice corners around a point are wrapped to the period,
// hashed with the seed and blended, and the fractal version sums such layers. No state is kept, so
// equal arguments give equal results.
int Wrap(int i, int period)
{
    if (period <= 0)
        return i;
    int m = i % period;
    // The remainder takes the sign of i, so -1 with period 4 gives -1 and is lifted to 3.
    return m < 0 ? m + period : m;
}

double Smooth(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

} // namespace

double PeriodicValueNoise(double x, double y, int periodX, int periodY, uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = Smooth(x - fx);
    const double ty = Smooth(y - fy);
    // The far corner is wrapped on its own, so the last cell blends back into column 0 without a
    // seam.
    const int x0 = Wrap(ix, periodX), x1 = Wrap(ix + 1, periodX);
    const int y0 = Wrap(iy, periodY), y1 = Wrap(iy + 1, periodY);
    const double a = HashUnit(x0, y0, seed), b = HashUnit(x1, y0, seed);
    const double c = HashUnit(x0, y1, seed), d = HashUnit(x1, y1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double PeriodicFbm(double x, double y, int periodX, int periodY, int octaves, double gain, uint32_t seed)
{
    double sum = 0.0, amplitude = 1.0, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * PeriodicValueNoise(x, y, periodX, periodY, seed + 7919u * i);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0;
        y *= 2.0;
        periodX *= 2;
        periodY *= 2;
    }
    // Dividing by the summed weights keeps the result in the range of one layer: three octaves at
    // gain 0.5 divide by 1.75. This needs at least one octave.
    return sum / norm;
}
