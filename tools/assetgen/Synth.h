// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "math/Constants.h"

constexpr double kTwoPi = 2.0 * kPi;

inline double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Band-limited saw and pulse (polyBLEP), so that high notes do not alias.
class Oscillator {
public:
    void SetPhase(double phase) { m_phase = phase - std::floor(phase); }
    double Saw(double hz, double rate);
    double Pulse(double hz, double rate, double width);
    double Sine(double hz, double rate);

private:
    double m_phase = 0.0;
};

// Zero-delay-feedback state-variable filter; stable for any cutoff below Nyquist.
class StateVariableFilter {
public:
    void Set(double cutoffHz, double resonance, double rate);
    double LowPass(double in)
    {
        Process(in);
        return m_low;
    }
    double HighPass(double in)
    {
        Process(in);
        return m_high;
    }
    double BandPass(double in)
    {
        Process(in);
        return m_band;
    }

private:
    void Process(double in);

    double m_g = 0.0, m_k = 1.0, m_a1 = 0.0, m_a2 = 0.0, m_a3 = 0.0;
    double m_ic1 = 0.0, m_ic2 = 0.0;
    double m_low = 0.0, m_band = 0.0, m_high = 0.0;
};

// Attack, decay, sustain, release over a note that is held for `hold` seconds.
double Adsr(double t, double hold, double attack, double decay, double sustain, double release);

// White noise from a fixed seed.
class Noise {
public:
    explicit Noise(uint64_t seed)
        : m_state(seed * 2862933555777941757ull + 3037000493ull)
    {}
    double Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<double>(m_state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }

private:
    uint64_t m_state;
};

// Stereo signal of a fixed length that wraps: writing past the end continues
// at the start, so note tails and echoes of the last bar land in the first.
// A frame may lie up to one length before the start or after the end.
struct LoopBuffer {
    explicit LoopBuffer(long frames)
        : left(frames, 0.0f),
          right(frames, 0.0f)
    {}
    long Frames() const { return static_cast<long>(left.size()); }
    void Add(long frame, double l, double r)
    {
        // Callers stay within one loop length either side: no division needed.
        const long n = Frames();
        long i = frame;
        if (i >= n)
            i -= n;
        else if (i < 0)
            i += n;
        left[i] += static_cast<float>(l);
        right[i] += static_cast<float>(r);
    }
    void Mix(const LoopBuffer& other, double gain);
    std::vector<float> left, right;
};

// A feedback delay network reverb.
class Reverb {
public:
    Reverb(double seconds, double damping, double size, double rate);
    void Process(double inL, double inR, double& outL, double& outR);

private:
    static constexpr int kLines = 8;
    std::vector<float> m_lines[kLines];
    int m_pos[kLines] = {};
    double m_gain[kLines] = {};
    double m_lowState[kLines] = {};
    double m_damping;
    std::vector<float> m_diffuse[4];
    int m_diffusePos[4] = {};
};

// Ping-pong echo with a darkening feedback path.
class PingPongDelay {
public:
    PingPongDelay(double seconds, double feedback, double toneHz, double rate);
    void Process(double inL, double inR, double& outL, double& outR);

private:
    std::vector<float> m_left, m_right;
    int m_pos = 0;
    double m_feedback;
    double m_toneCoeff;
    double m_toneL = 0.0, m_toneR = 0.0;
};

// Runs a stereo effect over a loop twice and keeps the second pass, so that
// the effect's state at the loop's start is what the loop's end left in it.
template <typename Effect> LoopBuffer ProcessLoop(const LoopBuffer& in, Effect& effect)
{
    LoopBuffer out(in.Frames());
    double l = 0.0, r = 0.0;
    for (int pass = 0; pass < 2; ++pass)
        for (long i = 0; i < in.Frames(); ++i) {
            effect.Process(in.left[i], in.right[i], l, r);
            if (pass == 1) {
                out.left[i] = static_cast<float>(l);
                out.right[i] = static_cast<float>(r);
            }
        }
    return out;
}
