// SPDX-License-Identifier: MIT
#pragma once

#include "race/GhostPath.h"
#include "race/RaceTime.h"
#include "race/Replay.h"

#include <cstdint>
#include <cstdio>

class Universe;

// Flies a world by a recording's ticks alone: before each step the recorded
// inputs are handed to the world exactly as the game hands them, then the
// world ticks by the recorded step.
class ReplayDriver {
public:
    // The replay must outlive the driver; the world is not owned.
    ReplayDriver(const Replay* preplay, Universe* puniverse);

    // What the game does to the world before a tick, live or replayed.
    static void ApplyInputs(Universe* puniverse, const ReplayTick& tick);
    // The step of a tick in seconds, as the game's clock makes it.
    static double StepSeconds(uint32_t dtUs) { return double(dtUs) / 1000000.0; }

    // Runs the next tick; false when none is left or the race is finished.
    // beforeTick (when given) is called once the tick's inputs are in the
    // world, just before it ticks, as a live race records its ticks.
    typedef void (*BeforeTick)(void* pcontext, const ReplayTick& tick);
    bool Step(BeforeTick beforeTick = nullptr, void* pcontext = nullptr);
    bool IsDone() const;
    // The recorded time of the ticks run so far, in microseconds.
    uint64_t ElapsedUs() const { return m_usElapsed; }
    // The step of the next tick, in microseconds (0 when done).
    uint32_t NextStepUs() const;

    // The race as it stands: finish time (or the clock when unfinished),
    // gates touched, the ship's position.
    ReplayResult Result() const;

private:
    const Replay* m_preplay;
    Universe* m_puniverse;
    size_t m_iRun = 0;
    uint32_t m_iInRun = 0;
    uint64_t m_usElapsed = 0;
};

// What flying a recording gave: the race as it ended, the clock at each
// gate touched (0 for the others) and the ship's path for a ghost, with
// the field it was flown on.
struct ReplayFlight {
    uint32_t seed = 0;
    FieldSettings settings;
    ReplayResult result;
    int64_t asplitMs[kRaceGateCount] = {};
    GhostPath ghost;
};

// Builds the recording's world with the recording's own field settings
// (for this flight only: the player's stay as they are), with no drawing
// and no window, and flies it to the end. False when SIGINT or SIGTERM
// stopped it first.
bool FlyReplay(const Replay& replay, ReplayFlight* pflight);

// Flies the recording (FlyReplay) and compares. The text it prints says
// where the result differs from the one recorded. Returns 0 when they
// agree, 1 when not, 2 when the recording does not fit this build (*out
// says why), 128 + the signal's number when SIGINT or SIGTERM stopped it.
// *pflight, when given, gets the flight.
int VerifyReplay(const Replay& replay, FILE* out, ReplayFlight* pflight = nullptr);

// Why this build cannot replay the recording faithfully, or "" when it can:
// other race rules, or field settings beyond what the game allows.
std::string ReplayMismatch(const Replay& replay);

// Whether two results agree: time and gates exactly, the position within
// a thousandth of a unit.
bool ReplayResultsAgree(const ReplayResult& a, const ReplayResult& b);
