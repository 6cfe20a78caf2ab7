// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"
#include "race/RaceRules.h"

#include <cstdint>
#include <string>
#include <vector>

// A race as the world saw it: the seed, the field settings and, for every
// tick, the time step and the inputs that reached the world. Replaying the
// ticks on a world built from the same seed and settings flies the same race.

// The inputs in force during one tick, and its step.
struct ReplayTick {
    uint32_t dtUs = 0;  // the step, in whole microseconds as the game's clock gives them
    float turnX = 0.0f; // the turn demand last handed to the world
    float turnY = 0.0f;
    float throttle = 0.0f; // the ship's target throttle
    bool fPaused = false;
    bool SameInputs(const ReplayTick& other) const
    {
        return turnX == other.turnX && turnY == other.turnY && throttle == other.throttle && fPaused == other.fPaused;
    }
};

// Ticks in runs of identical ticks, so long steady stretches stay small.
struct ReplayRun {
    ReplayTick tick;
    uint32_t count = 0;
};

// How a recorded race ended: the race time (the finish, or the clock after
// the last tick for a race not finished), gates touched, the ship's place.
struct ReplayResult {
    int64_t ms = 0;
    int gates = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct Replay {
    // Bounds that no real race comes near; a file beyond them is refused.
    // Together they keep checking any recording to about a second.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr uint64_t kMaxRaceUs = uint64_t(3600) * 1000000; // an hour of race time
    static constexpr uint64_t kMaxTicks = 3600 * 600;                // that hour at 600 frames a second
    // The longest step the frame cycle hands the world: a longer frame (a
    // stall, a suspended machine) counts as this much race time.
    static constexpr uint32_t kMaxTickUs = 250000;

    std::string build;             // the release that recorded it, for information only
    int rules = kRaceRulesVersion; // the race rules it was flown under
    uint32_t seed = 0;
    FieldSettings settings;
    bool fMouseInvert = false;
    std::vector<ReplayRun> runs;
    uint64_t cTicks = 0;
    ReplayResult result;
    // The player's name as set when it was recorded, or "": for information
    // only, never who sent it (the board names a run by its account).
    std::string pilot;

    // Appends one tick (extending the last run when it is the same).
    void AddTick(const ReplayTick& tick);
};

// The game's version, as recordings carry it.
const char* RaceBuildVersion();

// The versioned text form: a header, one line per input change and one per
// run of ticks.
std::string ReplayToText(const Replay& replay);
// False, with the reason, for text that is not a usable recording.
bool ReplayFromText(const std::string& text, Replay* preplay, std::string* preason);
// Reads a recording file (at most Replay::kMaxFileBytes).
bool LoadReplayFile(const std::string& path, Replay* preplay, std::string* preason);

// Records a race tick by tick; cheap enough to run every frame.
class ReplayRecorder {
public:
    void Begin(uint32_t seed, const FieldSettings& settings, bool fMouseInvert);
    void Tick(uint64_t dtUs, float turnX, float turnY, float throttle, bool fPaused)
    {
        if (dtUs > Replay::kMaxTickUs || m_replay.cTicks >= Replay::kMaxTicks ||
            m_usTotal + dtUs > Replay::kMaxRaceUs) {
            m_fOverflow = true;
            return;
        }
        m_usTotal += dtUs;
        ReplayTick tick;
        tick.dtUs = uint32_t(dtUs);
        tick.turnX = turnX;
        tick.turnY = turnY;
        tick.throttle = throttle;
        tick.fPaused = fPaused;
        m_replay.AddTick(tick);
    }
    // False when the race outgrew what a recording holds (it is then not kept).
    bool IsUsable() const { return !m_fOverflow; }
    Replay& Recording() { return m_replay; }
    const Replay& Recording() const { return m_replay; }

private:
    Replay m_replay;
    uint64_t m_usTotal = 0;
    bool m_fOverflow = false;
};
