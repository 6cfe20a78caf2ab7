// SPDX-License-Identifier: MIT
#pragma once

// Signal measures shared by the generator (to normalise) and the asset tests
// (to check the result): peak, RMS, DC and gated K-weighted loudness.

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/Constants.h"

struct SignalStats {
    double peak = 0.0; // largest |sample|, 1.0 = full scale
    double rms = 0.0;  // over all channels
    double mean = 0.0; // DC offset
};

inline SignalStats MeasureSignal(const std::vector<float>& interleaved)
{
    SignalStats s;
    double sum = 0.0, sumSquares = 0.0;
    for (float v : interleaved) {
        s.peak = std::max(s.peak, static_cast<double>(std::fabs(v)));
        sum += v;
        sumSquares += static_cast<double>(v) * v;
    }
    if (!interleaved.empty()) {
        s.mean = sum / interleaved.size();
        s.rms = std::sqrt(sumSquares / interleaved.size());
    }
    return s;
}

inline double GainToDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// Integrated loudness in LUFS: K-weighting (high shelf and high pass), 400 ms
// blocks with 75 % overlap, an absolute gate at -70 and a relative gate 10 LU
// below the ungated mean. Samples are interleaved.
inline double IntegratedLoudness(const std::vector<float>& interleaved, int channels, double rate)
{
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double z1 = 0.0, z2 = 0.0;
        double Run(double x)
        {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    double k = std::tan(kPi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q1 + k * k;
    const Biquad shelf{(vh + vb * k / q1 + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q1 + k * k) / a0,
                       2.0 * (k * k - 1.0) / a0, (1.0 - k / q1 + k * k) / a0};
    k = std::tan(kPi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    a0 = 1.0 + k / q2 + k * k;
    const Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q2 + k * k) / a0};

    const long frames = static_cast<long>(interleaved.size()) / channels;
    std::vector<double> power(frames, 0.0);
    for (int c = 0; c < channels; ++c) {
        Biquad s = shelf, h = highPass;
        for (long i = 0; i < frames; ++i) {
            const double y = h.Run(s.Run(interleaved[i * channels + c]));
            power[i] += y * y;
        }
    }
    const long block = static_cast<long>(rate * 0.4);
    const long hop = block / 4;
    std::vector<double> prefix(frames + 1, 0.0);
    for (long i = 0; i < frames; ++i)
        prefix[i + 1] = prefix[i] + power[i];
    std::vector<double> blocks;
    for (long start = 0; start + block <= frames; start += hop)
        blocks.push_back((prefix[start + block] - prefix[start]) / block);
    auto toLufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); };
    auto gatedMean = [&](double gateLufs) {
        double sum = 0.0;
        int count = 0;
        for (double b : blocks)
            if (toLufs(b) > gateLufs) {
                sum += b;
                ++count;
            }
        return count ? sum / count : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0.0)
        return -70.0;
    return toLufs(gatedMean(toLufs(ungated) - 10.0));
}
