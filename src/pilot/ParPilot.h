// SPDX-License-Identifier: MIT
#pragma once

#include "race/GhostPath.h"
#include "race/RaceTime.h"
#include "race/Replay.h"

#include <cstdint>

class Universe;

// What the par pilot's flight came to.
struct ParFlight {
    bool fFinished = false;                // all eight gates within the time limit
    bool fStopped = false;                 // SIGINT or SIGTERM ended the flight first
    int64_t ms = 0;                        // the finish time, or the clock when it gave up
    int64_t asplitMs[kRaceGateCount] = {}; // the race clock at each gate
    Replay replay;                         // the flight as a player's race is recorded
    GhostPath ghost;                       // its path, for a ghost to follow
};

// The par pilot: flies a field with a player's inputs only (a turn demand
// within the pointer's range, past its dead zone, and the throttle in
// fifths) through the world's own tick, while it plans with everything the
// world knows: the asteroids, the gates and the step test.
class ParPilot {
public:
    // The race clock after which the pilot gives up.
    static constexpr double kTimeLimitSeconds = 900.0;
    // Its frame step: a steady 60 frames a second.
    static constexpr uint32_t kStepUs = 16667;

    // The world must be freshly built for the seed (as a race starts) and
    // outlive the pilot; it is flown, not owned.
    ParPilot(Universe* puniverse, uint32_t seed);

    // Gives up when the race clock reaches limitSeconds; stops at once on
    // SIGINT or SIGTERM (fStopped).
    void Fly(ParFlight* pflight, double limitSeconds = kTimeLimitSeconds);

private:
    Universe* m_puniverse;
    uint32_t m_seed;
};

// Builds the field of the seed with the current settings and flies it.
void FlyParRace(uint32_t seed, ParFlight* pflight);
