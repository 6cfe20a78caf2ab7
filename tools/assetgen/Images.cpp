// SPDX-License-Identifier: MIT
#include "Assets.h"
#include "Noise.h"
#include "Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Computes two images from noise and seeded random shapes: a rock surface that repeats from left
// to right, and a starry sky that repeats on both axes. Both functions build their picture in a
// floating-point buffer, where overlapping shapes simply add up, and convert to bytes at the end
// through ToByte, which clamps to 0..1 and rounds, so 0.5 becomes 128. Shapes that cross a
// repeating edge are written through wrapped pixel indices, while WrapDelta measures the distance
// to their centre the short way round.
uint8_t ToByte(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return static_cast<uint8_t>(std::lround(v * 255.0));
}

namespace {

// Shortest signed distance on a ring of the given length.
double WrapDelta(double d, double length)
{
    // fmod leaves |d| below length, so one correction is enough: on a ring of 128, 120 becomes -8
    // and -100 becomes 28.
    d = std::fmod(d, length);
    if (d > length * 0.5)
        d -= length;
    if (d < -length * 0.5)
        d += length;
    return d;
}

} // namespace

Image MakeRoidTexture()
{
    // Repeats across x so that it closes around the sphere; y runs pole to pole.
    const int size = 128;
    const int cells = 8;
    // Eight cells of 16 pixels span the width exactly, matching the noise period passed below;
    // without that match a seam would show.
    const double cellSize = static_cast<double>(size) / cells;
    std::vector<double> height(size * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            height[y * size + x] = PeriodicFbm(x / cellSize, y / cellSize, cells, 0, 5, 0.55, 11u);

    Random rng(0x524F4944ull);
    const int craterCount = 28;
    for (int i = 0; i < craterCount; ++i) {
        const double cx = rng.Range(0.0, size);
        const double cy = rng.Range(8.0, size - 8.0);
        // The power favours small craters: a draw of 0.5 gives 2.5 + 14 * 0.218, about 5.55
        // pixels.
        const double radius = 2.5 + 14.0 * std::pow(rng.Unit(), 2.2);
        const double depth = 0.18 + 0.22 * rng.Unit();
        // At 1.6 radii the rim term has fallen to exp(-7.2), under a thousandth, so stopping there
        // leaves no visible step.
        const int reach = static_cast<int>(radius * 1.6) + 1;
        // Rows are clipped rather than wrapped because the poles do not meet.
        for (int y = std::max(0, static_cast<int>(cy) - reach); y <= std::min(size - 1, static_cast<int>(cy) + reach);
             ++y)
            for (int dx = -reach; dx <= reach; ++dx) {
                // The second modulo lifts a negative remainder: column -3 becomes 125.
                const int x = ((static_cast<int>(cx) + dx) % size + size) % size;
                const double ddx = WrapDelta(x + 0.5 - cx, size);
                const double ddy = y + 0.5 - cy;
                const double r = std::sqrt(ddx * ddx + ddy * ddy) / radius;
                double profile = 0.0;
                if (r < 1.0)
                    profile -= depth * (1.0 - r * r);
                // Raised rim, a bump centred on r = 1, added to a bowl that is depth deep at the
                // centre and level at the rim.
                profile += 0.35 * depth * std::exp(-((r - 1.0) * (r - 1.0)) / 0.05);
                height[y * size + x] += profile;
            }
    }

    Image image;
    image.width = image.height = size;
    image.channels = 3;
    image.pixels.resize(size * size * 3);
    const double light[3] = {-0.55, 0.55, 0.63};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int xl = (x + size - 1) % size, xr = (x + 1) % size;
            const int yu = std::max(0, y - 1), yd = std::min(size - 1, y + 1);
            const double gx = (height[y * size + xr] - height[y * size + xl]) * 4.0;
            const double gy = (height[yd * size + x] - height[yu * size + x]) * 4.0;
            const double len = std::sqrt(gx * gx + gy * gy + 1.0);
            // Surface normal (-gx, gy, 1) dotted with the light; gy keeps its sign because rows
            // grow downwards while the light's y points up. Flat ground gives 0.63.
            const double lambert = std::max(0.0, (-gx * light[0] + gy * light[1] + light[2]) / len);
            // The game lights the sphere itself: keep the baked shading mild.
            const double shade = 0.62 + 0.45 * lambert;
            const double rust = std::clamp((PeriodicFbm(x / 32.0, y / 32.0, 4, 0, 3, 0.5, 23u) - 0.35) * 2.2, 0.0, 1.0);
            const double grain = 0.9 + 0.2 * PeriodicValueNoise(x * 0.5, y * 0.5, size / 2, 0, 31u);
            const double tone = (0.55 + 0.5 * (height[y * size + x] - 0.5)) * shade * grain;
            const double grey[3] = {0.56, 0.55, 0.53};
            const double brown[3] = {0.60, 0.45, 0.31};
            uint8_t* p = &image.pixels[(y * size + x) * 3];
            for (int c = 0; c < 3; ++c)
                p[c] = ToByte(tone * (grey[c] + (brown[c] - grey[c]) * rust));
        }
    return image;
}

Image MakeStarfield()
{
    const int size = 1024;
    std::vector<float> sky(size * size * 3, 0.0f);

    // A faint nebula: two tinted clouds that repeat with the image.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double u = x / 256.0, v = y / 256.0;
            const double density = PeriodicFbm(u, v, 4, 4, 6, 0.55, 101u);
            const double hue = PeriodicFbm(u * 0.5, v * 0.5, 2, 2, 3, 0.5, 202u);
            double cloud = std::max(0.0, density - 0.40) * 2.4;
            // Squaring thins the faint parts: density 0.5 gives 0.24, then 0.0576 * 0.22, about
            // 0.013.
            cloud = cloud * cloud * 0.22;
            const double blue[3] = {0.25, 0.35, 1.0};
            const double rose[3] = {0.85, 0.30, 0.75};
            const double t = std::clamp((hue - 0.35) * 3.0, 0.0, 1.0);
            float* p = &sky[(y * size + x) * 3];
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<float>(cloud * (blue[c] + (rose[c] - blue[c]) * t));
        }

    // Stars from cool red to hot blue-white; most faint, a few bright with a halo.
    const double tints[5][3] = {
        {0.75, 0.85, 1.00}, {1.00, 1.00, 1.00}, {1.00, 0.96, 0.85}, {1.00, 0.85, 0.65}, {1.00, 0.72, 0.55}};
    struct Class {
        int count;
        double minBright, maxBright, minSigma, maxSigma, halo;
    };
    const Class classes[3] = {
        {4200, 0.10, 0.45, 0.45, 0.65, 0.0}, {700, 0.45, 0.95, 0.6, 1.0, 0.0}, {45, 1.2, 2.0, 0.8, 1.3, 0.08}};
    Random rng(0x53544152ull);
    for (const Class& cls : classes)
        for (int i = 0; i < cls.count; ++i) {
            const double cx = rng.Range(0.0, size), cy = rng.Range(0.0, size);
            const double bright = rng.Range(cls.minBright, cls.maxBright);
            const double sigma = rng.Range(cls.minSigma, cls.maxSigma);
            const double* tint = tints[rng.Below(5)];
            const double haloSigma = sigma * 5.0;
            // Covers 3.5 sigmas of the widest part, where the Gaussian is down to about 0.002. A
            // halo star with sigma 1.3 reaches ceil(6.5 * 3.5) = 23 pixels.
            const int reach = static_cast<int>(std::ceil((cls.halo > 0.0 ? haloSigma : sigma) * 3.5));
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int px = ((static_cast<int>(cx) + dx) % size + size) % size;
                    const int py = ((static_cast<int>(cy) + dy) % size + size) % size;
                    const double ex = WrapDelta(px + 0.5 - cx, size);
                    const double ey = WrapDelta(py + 0.5 - cy, size);
                    const double r2 = ex * ex + ey * ey;
                    double v = bright * std::exp(-r2 / (2.0 * sigma * sigma));
                    if (cls.halo > 0.0)
                        v += bright * cls.halo * std::exp(-r2 / (2.0 * haloSigma * haloSigma));
                    float* p = &sky[(py * size + px) * 3];
                    for (int c = 0; c < 3; ++c)
                        p[c] += static_cast<float>(v * tint[c]);
                }
        }

    Image image;
    image.width = image.height = size;
    image.channels = 3;
    image.pixels.resize(sky.size());
    // An exponential curve maps 0.5 to 0.55 and 2 to 0.96, so bright overlapping stars approach
    // white gradually instead of clipping to it channel by channel and losing their tint.
    for (size_t i = 0; i < sky.size(); ++i)
        image.pixels[i] = ToByte(1.0 - std::exp(-1.6 * sky[i]));
    return image;
}
