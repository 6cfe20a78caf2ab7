// SPDX-License-Identifier: MIT
#include "Assets.h"
#include "Loudness.h"
#include "Synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

// Builds seven short sound effects in memory and writes a Sound to disk as 16-bit AIFF through
// libsndfile. Each effect fills a float buffer from oscillators, noise and filters, either by
// mixing notes into a stereo buffer or by running a per-sample voice through MonoEffect. The
// buffer then goes through Finish, which has to come last because it sets the fades and the final
// level. MakeEffects pairs the results with their asset files. Generators are locals of the
// function that uses them, so no effect depends on another having run first.
constexpr double kRate = kSampleRate;

// Truncates to whole frames, so 0.035 s gives 1543. Stereo callers double the result afterwards,
// which keeps the sample count even.
long Frames(double seconds) { return static_cast<long>(seconds * kRate); }

// Makes an effect safe to play: no DC, silent first and last sample, and a
// peak at `peakDb` (always below full scale).
void Finish(std::vector<float>& samples, int channels, double fadeIn, double fadeOut, double peakDb)
{
    // The bump below divides by frames - 1 and by its own sum, so the buffer needs at least three
    // frames.
    const long frames = static_cast<long>(samples.size()) / channels;
    // One-pole coefficient for a 20 Hz cutoff, about 0.0028. `low` tracks the slow average of a
    // channel, and subtracting it leaves a high-pass.
    const double dcCoeff = 1.0 - std::exp(-kTwoPi * 20.0 / kRate);
    for (int c = 0; c < channels; ++c) {
        double low = 0.0;
        for (long i = 0; i < frames; ++i) {
            float& s = samples[i * channels + c];
            low += (s - low) * dcCoeff;
            s = static_cast<float>(s - low);
        }
    }
    // At least one frame each, so the fade formulas never divide by zero.
    const long in = std::max(1L, Frames(fadeIn)), out = std::max(1L, Frames(fadeOut));
    for (long i = 0; i < frames; ++i) {
        double g = 1.0;
        // Raised-cosine gain: with a fade-in of 0.0005 s, `in` is 22, so frame 0 gets 0, frame 11
        // gets 0.5 and frame 22 is untouched. The fade-out mirrors this, and the two multiply
        // where they overlap.
        if (i < in)
            g *= 0.5 - 0.5 * std::cos(kPi * i / in);
        if (frames - 1 - i < out)
            g *= 0.5 - 0.5 * std::cos(kPi * (frames - 1 - i) / out);
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = static_cast<float>(samples[i * channels + c] * g);
    }
    // Take out what DC is left with a bump that is zero at both ends.
    std::vector<double> bump(frames);
    double weight = 0.0;
    for (long i = 0; i < frames; ++i) {
        bump[i] = std::pow(std::sin(kPi * i / (frames - 1)), 2.0);
        weight += bump[i];
    }
    for (int c = 0; c < channels; ++c) {
        double sum = 0.0;
        for (long i = 0; i < frames; ++i)
            sum += samples[i * channels + c];
        // The fades change the balance of the waveform, so an offset can return after the
        // high-pass. Subtracting sum / weight times the bump brings the channel's sum to zero, up
        // to rounding, while the faded ends stay silent.
        const double scale = sum / weight;
        for (long i = 0; i < frames; ++i)
            samples[i * channels + c] -= static_cast<float>(scale * bump[i]);
    }
    // Measured after every other change, since each of them can move the peak. One gain for all
    // channels keeps the stereo balance, and a silent buffer is left alone.
    const double peak = MeasureSignal(samples).peak;
    if (peak > 0.0) {
        const double gain = DbToGain(peakDb) / peak;
        for (float& s : samples)
            s = static_cast<float>(s * gain);
    }
}

// A brass-like voice: detuned saws whose filter opens with the envelope.
void AddBrassNote(std::vector<float>& out, double start, double hold, double note, double level, double pan)
{
    Oscillator a, b, c;
    // Different start phases keep the three saws from beginning in step.
    a.SetPhase(0.1);
    b.SetPhase(0.6);
    c.SetPhase(0.35);
    StateVariableFilter filter;
    const double hz = MidiToHz(note);
    const long first = Frames(start), length = Frames(hold + 0.35);
    for (long i = 0; i < length && first + i < static_cast<long>(out.size()) / 2; ++i) {
        const double t = i / kRate;
        const double env = Adsr(t, hold, 0.025, 0.12, 0.75, 0.3);
        // No vibrato for the first 0.25 s, then it grows over a third of a second to 0.4% either
        // way. The short call notes are released before it begins.
        const double vibrato = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) * 3.0) * std::sin(kTwoPi * 5.5 * t);
        const double raw = a.Saw(hz * vibrato, kRate) + 0.8 * b.Saw(hz * vibrato * 1.004, kRate) +
                           0.5 * c.Saw(hz * vibrato * 0.5, kRate);
        // Cutoff follows the envelope: for note 67, about 392 Hz, it moves between 588 Hz and 5788
        // Hz.
        filter.Set(hz * 1.5 + 5200.0 * env, 0.15, kRate);
        const double v = filter.LowPass(raw) * env * level;
        // Linear pan with unity at the centre: -0.2 gives 1.2 on the left and 0.8 on the right.
        out[(first + i) * 2] += static_cast<float>(v * (1.0 - pan));
        out[(first + i) * 2 + 1] += static_cast<float>(v * (1.0 + pan));
    }
}

Sound MakeFanfare()
{
    Sound sound;
    sound.channels = 2;
    sound.samples.assign(Frames(1.7) * 2, 0.0f);
    // A rising C major call landing on a held chord.
    const double call[4] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i)
        AddBrassNote(sound.samples, i * 0.13, 0.09, call[i], 0.5, (i - 1) * 0.2);
    // The top note starts together with the chord and ends by 1.59 s, inside the 1.7 s buffer. The
    // chord notes are quieter because four of them add up.
    AddBrassNote(sound.samples, 0.39, 0.85, call[3], 0.5, 0.0);
    const double chord[4] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i)
        AddBrassNote(sound.samples, 0.39, 0.85, chord[i], 0.28, (i - 1.5) * 0.25);
    Reverb reverb(1.2, 0.4, 0.8, kRate);
    for (long i = 0; i < sound.Frames(); ++i) {
        double l, r;
        reverb.Process(sound.samples[i * 2], sound.samples[i * 2 + 1], l, r);
        sound.samples[i * 2] += static_cast<float>(0.25 * l);
        sound.samples[i * 2 + 1] += static_cast<float>(0.25 * r);
    }
    Finish(sound.samples, 2, 0.003, 0.35, -3.0);
    return sound;
}

// A mono effect from a voice that gives the sample at time t (called in order).
template <typename Voice> Sound MonoEffect(double seconds, Voice voice)
{
    Sound sound;
    sound.samples.assign(Frames(seconds), 0.0f);
    for (long i = 0; i < sound.Frames(); ++i)
        sound.samples[i] = static_cast<float>(voice(i / kRate));
    return sound;
}

Sound MakeControls()
{
    // Soft: a dull tick and a short low blip, nothing above a few kHz.
    Noise noise(5);
    StateVariableFilter filter;
    filter.Set(2200.0, 0.2, kRate);
    Oscillator tone;
    Sound sound = MonoEffect(0.09, [&](double t) {
        return filter.LowPass(noise.Next()) * std::exp(-t / 0.006) +
               0.6 * tone.Sine(820.0, kRate) * std::exp(-t / 0.014);
    });
    Finish(sound.samples, 1, 0.0008, 0.04, -9.0);
    return sound;
}

Sound MakeWham()
{
    Noise noise(7);
    StateVariableFilter rumble, crunch;
    crunch.Set(1300.0, 0.4, kRate);
    Oscillator body;
    Sound sound = MonoEffect(0.5, [&](double t) {
        // Pitch drops from 118 Hz towards 38 Hz and is near 67 Hz after 50 ms.
        const double hz = 38.0 + 80.0 * std::exp(-t / 0.05);
        rumble.Set(150.0 + 700.0 * std::exp(-t / 0.05), 0.1, kRate);
        // Drawn once per sample so both filters shape the same noise.
        const double n = noise.Next();
        const double v = body.Sine(hz, kRate) * std::exp(-t / 0.16) + 0.9 * rumble.LowPass(n) * std::exp(-t / 0.09) +
                         0.25 * crunch.BandPass(n) * std::exp(-t / 0.015);
        // Saturates the loud onset and keeps the result within -1 to 1, while quiet parts are
        // raised by nearly 1.8.
        return std::tanh(1.8 * v);
    });
    Finish(sound.samples, 1, 0.001, 0.15, -1.5);
    return sound;
}

Sound MakeAttention()
{
    // Two bell strikes a fifth apart: the next gate is open.
    Sound sound;
    sound.channels = 2;
    sound.samples.assign(Frames(1.3) * 2, 0.0f);
    const double notes[2] = {88, 95};
    // Partials as multiples of the strike's pitch. The last two are off the whole numbers, which
    // gives the metallic colour, and higher ones are weaker and die sooner.
    const double ratios[4] = {1.0, 2.0, 3.01, 4.2};
    const double levels[4] = {1.0, 0.45, 0.22, 0.1};
    const double decays[4] = {0.5, 0.3, 0.18, 0.1};
    for (int n = 0; n < 2; ++n) {
        const long first = Frames(n * 0.16);
        const double pan = n == 0 ? -0.2 : 0.2;
        for (int p = 0; p < 4; ++p) {
            Oscillator osc;
            const double hz = MidiToHz(notes[n]) * ratios[p];
            for (long i = 0; first + i < sound.Frames(); ++i) {
                const double t = i / kRate;
                // The 2 ms ramp softens each onset. The second strike needs it because it starts
                // 0.16 s in, beyond the reach of the fade-in in Finish.
                const double v =
                    0.4 * levels[p] * osc.Sine(hz, kRate) * std::exp(-t / decays[p]) * std::min(1.0, t / 0.002);
                sound.samples[(first + i) * 2] += static_cast<float>(v * (1.0 - pan));
                sound.samples[(first + i) * 2 + 1] += static_cast<float>(v * (1.0 + pan));
            }
        }
    }
    Finish(sound.samples, 2, 0.001, 0.3, -4.0);
    return sound;
}

Sound MakeRollover()
{
    // Light: a very short high blip.
    Oscillator tone;
    Sound sound = MonoEffect(0.035, [&](double t) { return tone.Sine(3100.0, kRate) * std::exp(-t / 0.005); });
    // The lowest peak of the seven effects.
    Finish(sound.samples, 1, 0.0006, 0.015, -14.0);
    return sound;
}

Sound MakeClick()
{
    // Crisp: a bright noise snap over a short mid tone.
    Noise noise(9);
    StateVariableFilter snap;
    snap.Set(4500.0, 0.5, kRate);
    Oscillator tone, thump;
    Sound sound = MonoEffect(0.06, [&](double t) {
        return 0.8 * snap.BandPass(noise.Next()) * std::exp(-t / 0.004) +
               0.5 * tone.Sine(1500.0, kRate) * std::exp(-t / 0.01) +
               0.4 * thump.Sine(190.0, kRate) * std::exp(-t / 0.012);
    });
    Finish(sound.samples, 1, 0.0005, 0.025, -6.0);
    return sound;
}

Sound MakeWarning()
{
    // Soft and short: a sine gliding up a fifth, so it reads as "closing in"
    // without sounding like the impact it warns of.
    Oscillator tone, octave;
    const double seconds = 0.28;
    Sound sound = MonoEffect(seconds, [&](double t) {
        // Runs from 620 Hz to 930 Hz, a ratio of 1.5, evenly in pitch rather than in hertz.
        const double hz = 620.0 * std::pow(1.5, t / seconds);
        // Half a sine: silent at both ends and loudest at 0.14 s.
        const double swell = std::sin(kPi * t / seconds);
        return swell * (tone.Sine(hz, kRate) + 0.2 * octave.Sine(2.0 * hz, kRate));
    });
    Finish(sound.samples, 1, 0.01, 0.06, -12.0);
    return sound;
}

Sound MakeEngineHum()
{
    // A loop the game plays faster or slower with the throttle: a low
    // engine tone with a slow throb and a soft rumble. Every partial, the
    // throb and the rumble's sines make whole cycles in the loop's length,
    // so its end runs into its start with no seam and no fade.
    const double seconds = 0.5;
    Sound sound;
    sound.samples.assign(Frames(seconds), 0.0f);
    const double partials[][2] = {{60.0, 1.0}, {62.0, 0.35}, {120.0, 0.45}, {180.0, 0.25}, {240.0, 0.12}};
    const double throbHz = 6.0;
    Noise phases(11);
    std::vector<double> rumblePhase;
    for (int k = 40; k < 200; ++k)
        rumblePhase.push_back(kTwoPi * (0.5 + 0.5 * phases.Next()));
    for (long i = 0; i < sound.Frames(); ++i) {
        const double t = i / kRate;
        double tone = 0.0;
        for (const auto& partial : partials)
            tone += partial[1] * std::sin(kTwoPi * partial[0] * t);
        double rumble = 0.0;
        for (size_t k = 0; k < rumblePhase.size(); ++k) {
            const double hz = (40.0 + double(k)) / seconds;
            rumble += std::sin(kTwoPi * hz * t + rumblePhase[k]) * 40.0 / (40.0 + double(k));
        }
        const double throb = 0.8 + 0.2 * std::sin(kTwoPi * throbHz * t);
        sound.samples[i] = static_cast<float>(throb * tone + 0.05 * rumble);
    }
    const double peak = MeasureSignal(sound.samples).peak;
    for (float& sample : sound.samples)
        sample = static_cast<float>(sample * DbToGain(-10.0) / peak);
    return sound;
}

} // namespace

std::vector<NamedSound> MakeEffects()
{
    return {{Asset::kFanfareSound, MakeFanfare()},   {Asset::kControlsSound, MakeControls()},
            {Asset::kWhamSound, MakeWham()},         {Asset::kAttentionSound, MakeAttention()},
            {Asset::kRolloverSound, MakeRollover()}, {Asset::kClickSound, MakeClick()},
            {Asset::kWarningSound, MakeWarning()},   {Asset::kEngineHumSound, MakeEngineHum()}};
}

bool WriteAiff(const std::string& path, const Sound& sound)
{
    SF_INFO info = {};
    info.samplerate = kSampleRate;
    info.channels = sound.channels;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sound.Frames();
    // Counts frames, not samples; a short write makes the result false.
    const bool ok = sf_writef_float(file, sound.samples.data(), frames) == frames;
    // The close comes first in the test so that the file is closed even after a failed write. A
    // partly written file is not removed.
    return sf_close(file) == 0 && ok;
}
