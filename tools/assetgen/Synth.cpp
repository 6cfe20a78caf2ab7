// SPDX-License-Identifier: MIT
#include "Synth.h"

#include <algorithm>

namespace {

// Generates and shapes sound one sample at a time. Oscillators advance a phase kept in 0 to 1, and
// the saw and pulse use PolyBlep to round off their jumps. The filter, reverb and delay also carry
// state between calls, so samples must arrive in order and each independent signal needs its own
// object. The envelope is a pure function of time.
double PolyBlep(double t, double dt)
{
    if (t < dt) {
        // Just after the wrap the correction rises from -1 to 0; just before it, the other branch
        // climbs from 0 towards 1.
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

} // namespace

double Oscillator::Saw(double hz, double rate)
{
    const double dt = hz / rate;
    // At phase 0 this gives -1 - (-1) = 0, the middle of the drop from 1 to -1.
    const double value = 2.0 * m_phase - 1.0 - PolyBlep(m_phase, dt);
    m_phase += dt;
    m_phase -= std::floor(m_phase);
    return value;
}

double Oscillator::Pulse(double hz, double rate, double width)
{
    const double dt = hz / rate;
    double value = m_phase < width ? 1.0 : -1.0;
    value += PolyBlep(m_phase, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects a jump: with width 0.25, phase
    // 0.25 becomes 1.0 and wraps to 0.
    double shifted = m_phase + (1.0 - width);
    shifted -= std::floor(shifted);
    value -= PolyBlep(shifted, dt);
    m_phase += dt;
    m_phase -= std::floor(m_phase);
    // Remove the pulse's own DC so that narrow widths stay centred.
    return value - (2.0 * width - 1.0);
}

double Oscillator::Sine(double hz, double rate)
{
    const double value = std::sin(kTwoPi * m_phase);
    m_phase += hz / rate;
    m_phase -= std::floor(m_phase);
    return value;
}

// Call this before the first sample, since the zero initial coefficients leave the low and band
// outputs silent. The integrator state is untouched, so the cutoff can move during a note.
void StateVariableFilter::Set(double cutoffHz, double resonance, double rate)
{
    // Staying under half the rate keeps the tangent below finite and positive.
    cutoffHz = std::clamp(cutoffHz, 10.0, rate * 0.45);
    m_g = std::tan(kPi * cutoffHz / rate);
    // Resonance 0 gives damping 2 and the 0.98 limit gives 0.04, so damping never reaches zero.
    m_k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
    m_a1 = 1.0 / (1.0 + m_g * (m_g + m_k));
    m_a2 = m_g * m_a1;
    m_a3 = m_g * m_a2;
}

void StateVariableFilter::Process(double in)
{
    const double v3 = in - m_ic2;
    const double v1 = m_a1 * m_ic1 + m_a2 * v3;
    const double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
    // Both integrators advance only after v1 and v2 have been solved from their old values.
    m_ic1 = 2.0 * v1 - m_ic1;
    m_ic2 = 2.0 * v2 - m_ic2;
    m_low = v2;
    m_band = v1;
    m_high = in - m_k * v1 - v2;
}

double Adsr(double t, double hold, double attack, double decay, double sustain, double release)
{
    auto level = [&](double u) {
        if (u < 0.0)
            return 0.0;
        // An attack of 0 fails this test, so the division is never reached; a decay of 0 is
        // skipped likewise.
        if (u < attack)
            return u / attack;
        if (u < attack + decay)
            return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < hold)
        return level(t);
    const double fromRelease = t - hold;
    if (fromRelease >= release)
        return 0.0;
    const double x = 1.0 - fromRelease / release;
    // Release starts from the level reached at hold, so a note let go during its attack does not
    // jump. Halfway through, a quarter of that level remains.
    return level(hold) * x * x;
}

void LoopBuffer::Mix(const LoopBuffer& other, double gain)
{
    // The other buffer must have at least as many frames as this one.
    for (long i = 0; i < Frames(); ++i) {
        left[i] += static_cast<float>(other.left[i] * gain);
        right[i] += static_cast<float>(other.right[i] * gain);
    }
}

Reverb::Reverb(double seconds, double damping, double size, double rate)
    : m_damping(damping)
{
    static const int kLengths[kLines] = {1153, 1277, 1361, 1493, 1567, 1693, 1787, 1931};
    for (int i = 0; i < kLines; ++i) {
        // The scaled length must be at least 1, because Process indexes the line and takes a
        // remainder by its size.
        const int length = static_cast<int>(kLengths[i] * size * rate / 44100.0);
        m_lines[i].assign(length, 0.0f);
        // Sets the loss per trip so that a line falls by 60 dB in the given seconds: a 0.1 s line
        // with a 2 s decay gets about 0.708, and twenty trips give 0.001.
        m_gain[i] = std::pow(10.0, -3.0 * length / (rate * seconds));
    }
    static const int kDiffuse[4] = {142, 379, 107, 277};
    for (int i = 0; i < 4; ++i)
        m_diffuse[i].assign(static_cast<int>(kDiffuse[i] * rate / 44100.0), 0.0f);
}

void Reverb::Process(double inL, double inR, double& outL, double& outR)
{
    // Two all-pass stages per side smear the input before the network.
    double in[2] = {inL, inR};
    for (int side = 0; side < 2; ++side)
        for (int stage = 0; stage < 2; ++stage) {
            std::vector<float>& line = m_diffuse[side * 2 + stage];
            int& pos = m_diffusePos[side * 2 + stage];
            // The slot holds the value written one full line length ago, so it must be read before
            // being overwritten.
            const double delayed = line[pos];
            const double v = in[side] + 0.6 * delayed;
            line[pos] = static_cast<float>(v);
            in[side] = delayed - 0.6 * v;
            pos = (pos + 1) % static_cast<int>(line.size());
        }

    double taps[kLines];
    double sum = 0.0;
    // All taps are read first because the feedback of each line needs the complete sum.
    for (int i = 0; i < kLines; ++i) {
        taps[i] = m_lines[i][m_pos[i]];
        sum += taps[i];
    }
    outL = outR = 0.0;
    // Householder feedback: every line feeds every other, energy preserved.
    const double mix = sum * (2.0 / kLines);
    for (int i = 0; i < kLines; ++i) {
        double v = (taps[i] - mix) * m_gain[i];
        // A one-pole low-pass inside the loop: damping 0 passes v unchanged, and higher values
        // dull the tail more on each trip.
        m_lowState[i] += (v - m_lowState[i]) * (1.0 - m_damping);
        v = m_lowState[i] + (i % 2 == 0 ? in[0] : in[1]);
        m_lines[i][m_pos[i]] = static_cast<float>(v);
        m_pos[i] = (m_pos[i] + 1) % static_cast<int>(m_lines[i].size());
        const double sign = (i / 2) % 2 == 0 ? 1.0 : -1.0;
        if (i % 2 == 0)
            outL += taps[i] * sign;
        else
            outR += taps[i] * sign;
    }
    outL *= 0.35;
    outR *= 0.35;
}

PingPongDelay::PingPongDelay(double seconds, double feedback, double toneHz, double rate)
    : m_left(static_cast<size_t>(seconds * rate), 0.0f),
      m_right(static_cast<size_t>(seconds * rate), 0.0f),
      m_feedback(feedback),
      m_toneCoeff(1.0 - std::exp(-kTwoPi * toneHz / rate))
{}

void PingPongDelay::Process(double inL, double inR, double& outL, double& outR)
{
    const double dl = m_left[m_pos], dr = m_right[m_pos];
    m_toneL += (dl - m_toneL) * m_toneCoeff;
    m_toneR += (dr - m_toneR) * m_toneCoeff;
    // Each echo crosses to the other side.
    m_left[m_pos] = static_cast<float>(0.5 * (inL + inR) + m_toneR * m_feedback);
    // The right line gets no direct input, so an impulse is heard first on the left, then one
    // delay later on the right.
    m_right[m_pos] = static_cast<float>(m_toneL * m_feedback);
    m_pos = (m_pos + 1) % static_cast<int>(m_left.size());
    outL = dl;
    outR = dr;
}
