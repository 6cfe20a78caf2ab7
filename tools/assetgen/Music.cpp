// SPDX-License-Identifier: MIT
#include "Assets.h"
#include "Loudness.h"
#include "Random.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>

// Composes four looping tracks from short step patterns and renders them to stereo samples.
// RenderTrack picks a SongPlan; SongRenderer::Sequence walks its sections bar by bar and has the
// voice methods add notes to shared buses, noting where kicks fall. Master must run after that,
// since it uses the kick positions to duck the tonal bus and then adds echo, reverb and a final
// tone stage. NormaliseLoop sets the loudness last. Time is counted in sixteenth steps and
// converted to frames. A row here and the plan of the same index describe one track.
const MusicTrack kMusicTracks[Asset::kMusicTrackCount] = {
    {Asset::kMusicTracks[0], "Ignition"},
    {Asset::kMusicTracks[1], "Drift Field"},
    {Asset::kMusicTracks[2], "Perihelion"},
    {Asset::kMusicTracks[3], "Last Gate"},
};

namespace {

constexpr double kRate = kSampleRate;
constexpr int kStepsPerBar = 16;

// Semitones above the root for the seven degrees of each scale; DegreeToSemitones extends them to
// other octaves.
const int kAeolian[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kPhrygian[7] = {0, 1, 3, 5, 7, 8, 10};

enum Layer : unsigned {
    kKick = 1u << 0,
    kSnare = 1u << 1,
    kHats = 1u << 2,
    kBass = 1u << 3,
    kPad = 1u << 4,
    kArp = 1u << 5,
    kLead = 1u << 6,
};

struct Section {
    int bars;
    // Indexed by bar modulo its size, so it must not be empty.
    std::vector<int> chords; // scale degree of each bar's chord, repeated over the section
    unsigned layers;
    double brightness; // scales the filters of pads and arpeggios
};

// One track: its groove as 16-step patterns, its harmony and its sections.
// Patterns: kick/snare 'x' hit, 'o' soft; hats 'x' closed, '-' soft closed,
// 'o' open; bass and arpeggio digits index the chord's tones, '-' holds.
struct SongPlan {
    double bpm;
    int root;        // MIDI note of the key
    const int* mode; // seven scale steps
    // The five patterns are read at indices 0 to 15, so they need sixteen characters.
    const char* kick;
    const char* snare;
    const char* hats;
    const char* bass;
    const char* arp;
    double padLevel, arpLevel, bassLevel, leadLevel, drumLevel;
    double padCutoff, arpCutoff, bassCutoff;
    double reverbSeconds;
    double delaySteps; // echo time in sixteenths
    double duck;       // how far the kick pushes pads and arpeggios down
    uint32_t seed;
    std::vector<Section> sections;
};

// Values are positional, so a field added to SongPlan needs a value at the same place in each of
// the four plans. Sections come in multiples of eight bars, which lets Sweep finish whole cycles
// within the loop.
std::vector<SongPlan> Plans()
{
    // Leaves out kLead, which sections add where a melody is wanted.
    const unsigned all = kKick | kSnare | kHats | kBass | kPad | kArp;
    std::vector<SongPlan> plans(4);
    // clang-format off: one row per field of SongPlan reads better than one value per line
    // Ignition: bright and driving, the race begins.
    plans[0] = {128,
                57,
                kAeolian,
                "x...x...x...x...",
                "....x.......x...",
                "-.x.-.x.-.x.-.o.",
                ".0.0.0.3.0.0.2.0",
                "0241024102410245",
                0.20,
                0.20,
                0.55,
                0.17,
                1.0,
                2600,
                3200,
                900,
                1.8,
                3,
                0.45,
                101u,
                {{8, {0, 5, 2, 6}, kKick | kHats | kPad | kArp | kBass, 0.55},
                 {16, {0, 5, 2, 6}, all, 1.0},
                 {8, {3, 4, 5, 6}, all | kLead, 1.1},
                 {8, {5, 6, 0, 0}, kHats | kPad | kArp | kLead, 0.7},
                 {8, {0, 5, 2, 6}, all | kLead, 1.15}}};
    // Drift Field: slow and floating, half-time drums, long pads.
    plans[1] = {90,
                50,
                kDorian,
                "x.........x.....",
                "........x.......",
                "..-...-...-...-o",
                "0-------2---3---",
                "0..2..4..5..4..2",
                0.28,
                0.16,
                0.5,
                0.14,
                0.75,
                1800,
                2400,
                600,
                3.2,
                3,
                0.2,
                202u,
                {{8, {0, 6, 0, 6}, kPad | kArp, 0.6},
                 {8, {0, 3, 0, 6}, kKick | kSnare | kHats | kBass | kPad | kArp, 0.9},
                 {8, {2, 6, 3, 0}, kKick | kSnare | kHats | kBass | kPad | kArp | kLead, 1.1},
                 {8, {2, 6, 3, 0}, kKick | kBass | kPad | kArp, 0.8}}};
    // Perihelion: dark and tense, phrygian, a syncopated pulse.
    plans[2] = {108,
                52,
                kPhrygian,
                "x..x..x...x..x..",
                "....x.......x..o",
                "x-x-x-x-x-x-x-x-",
                "0..0..0...0..0.3",
                "0.2.4.2.1.3.5.3.",
                0.22,
                0.18,
                0.6,
                0.15,
                0.95,
                1500,
                2200,
                700,
                2.4,
                6,
                0.35,
                303u,
                {{8, {0, 0, 1, 0}, kHats | kBass | kPad, 0.6},
                 {16, {0, 0, 1, 0}, all, 0.9},
                 {8, {5, 6, 1, 0}, all | kLead, 1.05},
                 {8, {3, 1, 0, 0}, kSnare | kPad | kArp | kBass, 0.7}}};
    // Last Gate: fast and soaring, the final stretch.
    plans[3] = {140,
                48,
                kAeolian,
                "x...x...x...x...",
                "....x.......x.x.",
                "-.o.-.o.-.o.-.o.",
                ".000.000.000.000",
                "0243024302430245",
                0.20,
                0.19,
                0.5,
                0.17,
                1.0,
                2800,
                3600,
                1000,
                2.0,
                3,
                0.5,
                404u,
                {{8, {0, 5, 6, 4}, kKick | kHats | kBass | kArp, 0.7},
                 {16, {0, 5, 6, 4}, all, 1.0},
                 {16, {5, 6, 0, 0}, all | kLead, 1.15},
                 {8, {3, 5, 6, 6}, kPad | kArp | kLead, 0.75},
                 {8, {0, 5, 6, 4}, all | kLead, 1.2}}};
    // clang-format on
    return plans;
}

// Turns a scale degree of either sign into semitones from the root: in aeolian, degree 9 is one
// octave plus mode[2], 15.
int DegreeToSemitones(const int* mode, int degree)
{
    // Rounds down for negative degrees so that the index stays within 0 to 6. Degree -1 gives
    // octave -1 and mode[6] - 12, or -2 in aeolian; plain division would give octave 0 and index
    // -1.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return mode[degree - octave * 7] + 12 * octave;
}

// Renders one plan into a loop of stereo buses.
class SongRenderer {
public:
    // The loop length is rounded once from the exact step length, and the buses are created with
    // it. A sixteenth at 128 bpm lasts 60 / 128 / 4 = 0.117 seconds.
    explicit SongRenderer(const SongPlan& plan)
        : m_plan(plan),
          m_stepFrames(60.0 / plan.bpm / 4.0 * kRate),
          m_frames(std::lround(CountBars(plan) * kStepsPerBar * m_stepFrames)),
          m_drums(m_frames),
          m_bass(m_frames),
          m_tonal(m_frames),
          m_reverbSend(m_frames),
          m_delaySend(m_frames)
    {}

    Sound Render();

private:
    static int CountBars(const SongPlan& plan)
    {
        int bars = 0;
        for (const Section& s : plan.sections)
            bars += s.bars;
        return bars;
    }

    // Rounds from the loop's start rather than adding up rounded steps, so timing errors do not
    // accumulate.
    long StepFrame(long step) const { return std::lround(step * m_stepFrames); }
    double StepSeconds() const { return m_stepFrames / kRate; }

    // A slow filter sweep over eight bars, the same at the loop's end as at its start.
    double Sweep(long frame) const
    {
        const double period = 8.0 * kStepsPerBar * m_stepFrames;
        // Rises from 0 to 1 over four bars and falls back over the next four.
        return 0.5 - 0.5 * std::cos(kTwoPi * std::fmod(static_cast<double>(frame), period) / period);
    }

    // Stacks every second scale step into a four-note chord. Root 57, aeolian, degree 0 gives 57,
    // 60, 64, 67.
    std::vector<int> ChordTones(int degree) const
    {
        std::vector<int> tones;
        for (int i = 0; i < 4; ++i)
            tones.push_back(m_plan.root + DegreeToSemitones(m_plan.mode, degree + 2 * i));
        return tones;
    }

    // Adds the sound to its bus at full level and, scaled, to the effect inputs that Master
    // processes later.
    void Send(LoopBuffer& dry, long frame, double l, double r, double reverb, double delay)
    {
        dry.Add(frame, l, r);
        if (reverb > 0.0)
            m_reverbSend.Add(frame, l * reverb, r * reverb);
        if (delay > 0.0)
            m_delaySend.Add(frame, l * delay, r * delay);
    }

    void Kick(long at, double level);
    void Snare(long at, double level);
    void Hat(long at, double level, bool open);
    void Bass(long at, int note, double seconds, double brightness);
    void PadNote(long at, int note, double seconds, double brightness, double pan);
    void Pluck(long at, int note, double brightness, double pan);
    void Lead(long at, int note, double seconds);
    void Sequence();
    void SequenceLead(long firstStep, const Section& section);
    LoopBuffer Master();

    // A reference, so the plan has to outlive the renderer.
    const SongPlan& m_plan;
    // Declared before m_frames, which comes before the buses, because members are initialised in
    // this order and the later ones are computed from the earlier ones.
    const double m_stepFrames;
    const long m_frames;
    LoopBuffer m_drums, m_bass, m_tonal, m_reverbSend, m_delaySend;
    std::vector<long> m_kickFrames;
    // Moves on with each drum hit so that successive hits get different noise, yet starts at 1 for
    // a repeatable render.
    uint64_t m_noiseSeed = 1;
};

void SongRenderer::Kick(long at, double level)
{
    m_kickFrames.push_back(at);
    Oscillator body;
    Noise noise(m_noiseSeed++);
    const long length = static_cast<long>(0.38 * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        // The pitch drops from 156 Hz towards 46 Hz, which makes the thump.
        const double hz = 46.0 + 110.0 * std::exp(-t / 0.028);
        // A 1.5 ms ramp avoids a click at the start, and the linear factor brings the tail, still
        // near 9 % at the cut, down to zero.
        const double env = std::exp(-t / 0.16) * std::min(1.0, t / 0.0015) * (1.0 - static_cast<double>(i) / length);
        const double v = std::tanh(1.6 * body.Sine(hz, kRate) * env) +
                         0.15 * noise.Next() * std::exp(-t / 0.002) * std::min(1.0, t / 0.0004);
        const double s = v * level * m_plan.drumLevel;
        m_drums.Add(at + i, s, s);
    }
}

void SongRenderer::Snare(long at, double level)
{
    Oscillator body;
    Noise noise(m_noiseSeed++);
    StateVariableFilter hiss;
    hiss.Set(1800.0, 0.1, kRate);
    const long length = static_cast<long>(0.28 * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double fade = 1.0 - static_cast<double>(i) / length;
        const double v = 0.5 * body.Sine(190.0 - 30.0 * std::min(1.0, t / 0.05), kRate) * std::exp(-t / 0.045) +
                         0.6 * hiss.HighPass(noise.Next()) * std::exp(-t / 0.09);
        const double s = v * level * fade * std::min(1.0, t / 0.001) * 0.55 * m_plan.drumLevel;
        Send(m_drums, at + i, s, s, 0.3, 0.0);
    }
}

void SongRenderer::Hat(long at, double level, bool open)
{
    Noise noise(m_noiseSeed++);
    StateVariableFilter filter;
    filter.Set(8000.0, 0.2, kRate);
    const double decay = open ? 0.12 : 0.022;
    const long length = static_cast<long>((open ? 0.35 : 0.09) * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double fade = 1.0 - static_cast<double>(i) / length;
        const double v = filter.HighPass(noise.Next()) * std::exp(-t / decay) * fade * std::min(1.0, t / 0.0005);
        const double s = v * level * 0.21 * m_plan.drumLevel;
        Send(m_drums, at + i, s * 0.8, s, 0.08, 0.0);
    }
}

void SongRenderer::Bass(long at, int note, double seconds, double brightness)
{
    Oscillator saw, sub;
    StateVariableFilter filter;
    const double hz = MidiToHz(note);
    // The extra 30 ms leaves room for the release given to Adsr.
    const long length = static_cast<long>((seconds + 0.03) * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double env = Adsr(t, seconds, 0.004, 0.15, 0.8, 0.03);
        // Coefficients are refreshed every 16 samples to save work, starting at i = 0 so that the
        // filter is set before its first use. The cutoff opens at 3 times its base and settles
        // towards half of it.
        if (i % 16 == 0)
            filter.Set(m_plan.bassCutoff * brightness * (0.5 + 2.5 * std::exp(-t / 0.09)), 0.35, kRate);
        const double v = filter.LowPass(saw.Saw(hz, kRate) + 0.6 * sub.Sine(hz, kRate)) * env;
        const double s = v * m_plan.bassLevel;
        m_bass.Add(at + i, s, s);
    }
}

void SongRenderer::PadNote(long at, int note, double seconds, double brightness, double pan)
{
    const double detune[3] = {-0.09, 0.0, 0.1};
    // Per oscillator, a shift to the left or right: -0.6 gives gains of 1.6 left and 0.4 right,
    // and the outer two balance.
    const double spread[3] = {-0.6, 0.0, 0.6};
    Oscillator osc[3];
    // Seeded from position and note, so a render is repeatable while the notes of one chord begin
    // with different phases.
    Random rng(static_cast<uint64_t>(at) * 131 + note);
    double hz[3];
    for (int k = 0; k < 3; ++k) {
        osc[k].SetPhase(rng.Unit());
        hz[k] = MidiToHz(note + detune[k]);
    }
    StateVariableFilter filterL, filterR;
    const double release = 1.2;
    const long length = static_cast<long>((seconds + release) * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double env = Adsr(t, seconds, 0.45, 0.8, 0.8, release);
        if (i % 32 == 0) {
            const double cutoff = m_plan.padCutoff * brightness * (0.45 + 0.9 * Sweep(at + i));
            filterL.Set(cutoff, 0.25, kRate);
            filterR.Set(cutoff, 0.25, kRate);
        }
        double l = 0.0, r = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double v = osc[k].Saw(hz[k], kRate);
            l += v * (1.0 - spread[k]);
            r += v * (1.0 + spread[k]);
        }
        l = filterL.LowPass(l) * env * m_plan.padLevel * (1.0 - pan);
        r = filterR.LowPass(r) * env * m_plan.padLevel * (1.0 + pan);
        Send(m_tonal, at + i, l, r, 0.45, 0.0);
    }
}

void SongRenderer::Pluck(long at, int note, double brightness, double pan)
{
    Oscillator a, b;
    StateVariableFilter filter;
    const double hz = MidiToHz(note);
    const long length = static_cast<long>(0.45 * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double env = std::exp(-t / 0.14) * std::min(1.0, t / 0.002) * (1.0 - static_cast<double>(i) / length);
        // Sweep and the decay multiply, so a pluck is brightest at its attack and in the middle of
        // the eight-bar cycle.
        if (i % 16 == 0)
            filter.Set(m_plan.arpCutoff * brightness * (0.3 + 0.5 * Sweep(at + i)) * (0.3 + 1.2 * std::exp(-t / 0.05)),
                       0.45, kRate);
        const double v = filter.LowPass(a.Pulse(hz, kRate, 0.3) + 0.5 * b.Saw(hz * 1.003, kRate)) * env;
        const double s = v * m_plan.arpLevel;
        Send(m_tonal, at + i, s * (1.0 - pan), s * (1.0 + pan), 0.25, 0.35);
    }
}

void SongRenderer::Lead(long at, int note, double seconds)
{
    Oscillator a, b;
    b.SetPhase(0.5);
    StateVariableFilter filter;
    const double hz = MidiToHz(note);
    const double release = 0.18;
    const long length = static_cast<long>((seconds + release) * kRate);
    for (long i = 0; i < length; ++i) {
        const double t = i / kRate;
        const double env = Adsr(t, seconds, 0.012, 0.25, 0.7, release);
        // Vibrato waits 0.2 s, then grows to 0.5 % depth by 0.45 s, so short notes stay steady.
        const double vibrato = 1.0 + 0.005 * std::clamp((t - 0.2) * 4.0, 0.0, 1.0) * std::sin(kTwoPi * 5.2 * t);
        if (i % 16 == 0)
            filter.Set(900.0 + 2600.0 * env, 0.3, kRate);
        const double v = filter.LowPass(a.Saw(hz * vibrato, kRate) + 0.7 * b.Saw(hz * vibrato * 1.006, kRate)) * env;
        const double s = v * m_plan.leadLevel;
        Send(m_tonal, at + i, s * 0.9, s, 0.35, 0.3);
    }
}

void SongRenderer::Sequence()
{
    // One octave below the key, or two if one would leave the bass above 44: root 57 gives 33,
    // root 52 gives 40.
    const int bassRoot = m_plan.root - 12 > 44 ? m_plan.root - 24 : m_plan.root - 12;
    long bar = 0;
    for (const Section& section : m_plan.sections) {
        if (section.layers & kLead)
            SequenceLead(bar * kStepsPerBar, section);
        for (int b = 0; b < section.bars; ++b, ++bar) {
            const int degree = section.chords[b % section.chords.size()];
            const std::vector<int> tones = ChordTones(degree);
            const long barStep = bar * kStepsPerBar;
            const double barSeconds = kStepsPerBar * StepSeconds();
            if (section.layers & kPad)
                for (int k = 0; k < 4; ++k) {
                    // Keep the voicing within one octave around the key so chords move smoothly.
                    int note = tones[k];
                    // Shifts by octaves into root .. root + 11. With root 57 in aeolian, the chord
                    // on degree 5 is 65, 69, 72, 76 and becomes 65, 57, 60, 64.
                    while (note >= m_plan.root + 12)
                        note -= 12;
                    while (note < m_plan.root)
                        note += 12;
                    // The note is released slightly before the bar ends, and its release then
                    // overlaps the next chord.
                    PadNote(StepFrame(barStep), note, barSeconds * 0.97, section.brightness, (k - 1.5) * 0.2);
                }
            for (int s = 0; s < kStepsPerBar; ++s) {
                const long at = StepFrame(barStep + s);
                if ((section.layers & kKick) && m_plan.kick[s] != '.')
                    Kick(at, m_plan.kick[s] == 'x' ? 1.0 : 0.6);
                if ((section.layers & kSnare) && m_plan.snare[s] != '.')
                    Snare(at, m_plan.snare[s] == 'x' ? 1.0 : 0.35);
                if ((section.layers & kHats) && m_plan.hats[s] != '.')
                    Hat(at, m_plan.hats[s] == '-' ? 0.5 : 1.0, m_plan.hats[s] == 'o');
                const char bassStep = m_plan.bass[s];
                if ((section.layers & kBass) && bassStep >= '0' && bassStep <= '3') {
                    int steps = 1;
                    // Counts the holds after a note, stopping at the bar line: "0-------2---3---"
                    // yields lengths 8, 4 and 4.
                    while (s + steps < kStepsPerBar && m_plan.bass[s + steps] == '-')
                        ++steps;
                    const int index = bassStep - '0';
                    // Digit 3 means the chord root an octave up, not the fourth chord tone as it
                    // does in the arpeggio.
                    const int note =
                        index == 3 ? bassRoot + tones[0] - m_plan.root + 12 : bassRoot + tones[index] - m_plan.root;
                    Bass(at, note, steps * StepSeconds() * 0.85, section.brightness);
                }
                const char arpStep = m_plan.arp[s];
                if ((section.layers & kArp) && arpStep >= '0' && arpStep <= '7') {
                    const int index = arpStep - '0';
                    // Digits 4 to 7 repeat the four tones an octave higher, and the whole line
                    // sits another octave up: over 57, 60, 64, 67 the digit 5 gives 60 + 12 + 12 =
                    // 84.
                    const int note = tones[index % 4] + 12 * (index / 4) + 12;
                    Pluck(at, note, section.brightness, (s % 4 - 1.5) * 0.3);
                }
            }
        }
    }
}

// A melody over the section: phrases of four bars, chord tones on the strong
// steps and scale steps between, repeated so that the tune can be recognised.
void SongRenderer::SequenceLead(long firstStep, const Section& section)
{
    struct Onset {
        int step, length;
    };
    // Two bar rhythms used in turn, as start step and length; each fills sixteen steps.
    const std::vector<Onset> rhythms[2] = {
        {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
        {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    };
    const int low = 14, high = 21; // degrees above the key root: roughly the octave above the pads
    int degree = 16;
    for (int b = 0; b < section.bars; ++b) {
        const int chord = section.chords[b % section.chords.size()];
        // Restarting the stream from b % 4 makes the same random choices come back every four
        // bars. The starting degree is carried over from the bar before, so the notes can still
        // differ.
        Random rng(m_plan.seed * 977u + (b % 4));
        for (const Onset& onset : rhythms[b % 2]) {
            const bool strong = onset.step % 8 == 0;
            if (strong) {
                // Land on the nearest chord tone; a tie goes up or down at random.
                auto isChordTone = [chord](int d) {
                    // Reduces the distance from the chord root to 0..6, also when d is below
                    // chord; 0, 2 and 4 are root, third and fifth.
                    const int r = ((d - chord) % 7 + 7) % 7;
                    return r == 0 || r == 2 || r == 4;
                };
                const int direction = rng.Below(2) ? 1 : -1;
                // Searches outwards from the present degree, trying the drawn direction first.
                // Over chord 0, degree 16 stays because 16 % 7 is 2, while 15 lies between 14 and
                // 16 and the draw decides.
                for (int distance = 0; distance <= 3; ++distance) {
                    if (isChordTone(degree + direction * distance)) {
                        degree += direction * distance;
                        break;
                    }
                    if (isChordTone(degree - direction * distance)) {
                        degree -= direction * distance;
                        break;
                    }
                }
            } else {
                // A step of -2 to 2, with 0 turned into 1 so that the melody does not stall.
                const int move = static_cast<int>(rng.Below(5)) - 2;
                degree += move == 0 ? 1 : move;
            }
            degree = std::clamp(degree, low, high);
            const long step = firstStep + b * kStepsPerBar + onset.step;
            // Subtracting 12 puts degrees 14 to 21 one to two octaves above the root.
            Lead(StepFrame(step), m_plan.root + DegreeToSemitones(m_plan.mode, degree) - 12,
                 onset.length * StepSeconds() * 0.9);
        }
    }
}

// The master bus: no DC, and a little more air above a few kHz.
struct MasterTone {
    // Per-frame weights of one-pole low-passes at 12 Hz and 3 kHz. Subtracting the first removes
    // DC; the second finds the highs by difference.
    double dcCoeff = 1.0 - std::exp(-kTwoPi * 12.0 / kRate);
    double airCoeff = 1.0 - std::exp(-kTwoPi * 3000.0 / kRate);
    double dcL = 0.0, dcR = 0.0, lowL = 0.0, lowR = 0.0;
    void Process(double inL, double inR, double& outL, double& outR)
    {
        dcL += (inL - dcL) * dcCoeff;
        dcR += (inR - dcR) * dcCoeff;
        const double l = inL - dcL, r = inR - dcR;
        lowL += (l - lowL) * airCoeff;
        lowR += (r - lowR) * airCoeff;
        // Slow content is nearly equal to lowL and passes almost unchanged, while fast content is
        // raised towards 1.5 times.
        outL = l + 0.5 * (l - lowL);
        outR = r + 0.5 * (r - lowR);
    }
};

LoopBuffer SongRenderer::Master()
{
    // The kick ducks pads and arpeggios a little: the pulse of the groove.
    std::vector<float> duck(m_frames, 1.0f);
    const long duckLength = static_cast<long>(0.25 * kRate);
    for (long kick : m_kickFrames)
        for (long i = 0; i < duckLength; ++i) {
            const double t = i / kRate;
            // The dip starts at 0.3 of its depth and is complete after 2.8 ms, then recovers. With
            // duck at 0.45 the gain goes from 0.865 to about 0.56.
            const double g = 1.0 - m_plan.duck * std::exp(-t / 0.09) * std::min(1.0, t / 0.004 + 0.3);
            // Wraps so that a late kick also ducks the start of the loop.
            float& d = duck[(kick + i) % m_frames];
            // Overlapping dips take the deeper one instead of multiplying.
            d = std::min(d, static_cast<float>(g));
        }
    LoopBuffer mix(m_frames);
    mix.Mix(m_drums, 1.0);
    mix.Mix(m_bass, 1.0);
    for (long i = 0; i < m_frames; ++i) {
        mix.left[i] += m_tonal.left[i] * duck[i];
        mix.right[i] += m_tonal.right[i] * duck[i];
    }
    PingPongDelay delay(m_plan.delaySteps * StepSeconds(), 0.42, 3500.0, kRate);
    const LoopBuffer echoes = ProcessLoop(m_delaySend, delay);
    mix.Mix(echoes, 0.6);
    // Has to come before the reverb below so that the echoes are reverberated too.
    m_reverbSend.Mix(echoes, 0.3);
    Reverb reverb(m_plan.reverbSeconds, 0.35, 1.0 + m_plan.reverbSeconds * 0.1, kRate);
    mix.Mix(ProcessLoop(m_reverbSend, reverb), 0.5);
    MasterTone tone;
    return ProcessLoop(mix, tone);
}

Sound SongRenderer::Render()
{
    Sequence();
    const LoopBuffer master = Master();
    Sound sound;
    sound.channels = 2;
    sound.samples.resize(m_frames * 2);
    for (long i = 0; i < m_frames; ++i) {
        sound.samples[i * 2] = master.left[i];
        sound.samples[i * 2 + 1] = master.right[i];
    }
    return sound;
}

// Brings the loop to the target loudness with its peaks held under the
// ceiling by a smooth gain dip around each peak (wrapping like the loop).
void NormaliseLoop(Sound& sound, double targetLufs, double ceilingDb)
{
    const long frames = sound.Frames();
    const double ceiling = DbToGain(ceilingDb);
    const long window = static_cast<long>(0.004 * kRate);
    // Limiting peaks lowers the loudness, so measure, gain and limit are repeated, up to four
    // times, until no peak is over and the error is under 0.05 dB.
    for (int round = 0; round < 4; ++round) {
        const double loudness = IntegratedLoudness(sound.samples, 2, kRate);
        const double gain = DbToGain(targetLufs - loudness);
        for (float& s : sound.samples)
            s = static_cast<float>(s * gain);
        std::vector<float> need(frames, 1.0f);
        bool over = false;
        for (long i = 0; i < frames; ++i) {
            const double peak = std::max(std::fabs(sound.samples[i * 2]), std::fabs(sound.samples[i * 2 + 1]));
            if (peak <= ceiling)
                continue;
            over = true;
            const float g = static_cast<float>(ceiling / peak);
            // Holds that gain for 4 ms on both sides, across the loop's seam if necessary.
            for (long k = i - window; k <= i + window; ++k) {
                float& n = need[((k % frames) + frames) % frames];
                n = std::min(n, g);
            }
        }
        if (!over && std::fabs(targetLufs - loudness) < 0.05)
            return;
        if (!over)
            continue;
        // A moving average of the held minimum never rises above what a peak needs.
        const long half = window / 2;
        // Running sums make each average two lookups; half a window of padding at both ends
        // carries the wrap.
        std::vector<double> prefix(frames + 2 * half + 1, 0.0);
        for (long j = 0; j < frames + 2 * half; ++j)
            prefix[j + 1] = prefix[j] + need[(j - half + frames) % frames];
        for (long i = 0; i < frames; ++i) {
            // Averages need from i - half to i + half, a span that lies inside the held window
            // around a peak. Both channels share the result, which keeps the stereo balance.
            const double g = (prefix[i + 2 * half + 1] - prefix[i]) / (2 * half + 1);
            sound.samples[i * 2] = static_cast<float>(sound.samples[i * 2] * g);
            sound.samples[i * 2 + 1] = static_cast<float>(sound.samples[i * 2 + 1] * g);
        }
    }
}

} // namespace

Sound RenderTrack(int index)
{
    // Kept in a local that outlives the renderer, which refers to its plan. index must be 0 to 3.
    const std::vector<SongPlan> plans = Plans();
    SongRenderer renderer(plans[index]);
    Sound sound = renderer.Render();
    // Loud enough to carry over the effects, with room for the encoder's overshoot.
    NormaliseLoop(sound, -16.0, -3.0);
    return sound;
}
