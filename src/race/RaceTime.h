// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// Race times to the millisecond, and how they are shown.

constexpr int kRaceGateCount = 8;

// The race clock (seconds) in whole milliseconds, truncated like the whole
// seconds of the classic time line; negative or non-numbers give 0.
int64_t RaceMilliseconds(double seconds);

// "2:25.37": minutes, seconds and hundredths, truncated.
std::string FormatRaceTime(int64_t ms);

// "-1.84" when ms is below the best, "+0.52" above, "+0.00" equal;
// differences of a minute or more show minutes: "+1:02.50".
std::string FormatRaceDelta(int64_t ms, int64_t bestMs);

// The colour a split's delta is shown in: ahead of the best, behind it or
// level. Palette 0 is green and red; palette 1 blue and orange, for eyes
// that do not tell red from green (the sign says it too).
void SplitDeltaColour(int64_t ms, int64_t bestMs, int palette, float* prgba);

// What the end-of-race screen shows of a finished race beside its whole
// seconds.
struct RaceResult {
    uint32_t seed = 0;
    int64_t ms = 0;
    int64_t asplitMs[kRaceGateCount] = {}; // race clock at each gate
    bool fHadBest = false;                 // the field was raced before
    int64_t bestMs = 0;                    // the best before this race
    int64_t abestSplitMs[kRaceGateCount] = {};
    bool fNewBest = false;      // this race is now the field's record
    bool fReplay = false;       // a recording played back: shown, not ranked
    bool fReplayEnded = false;  // the recording stopped before the finish
    bool fPractice = false;     // a leg practised from a later gate: shown, not ranked
    bool fVsReplay = false;     // bestMs and its splits are a replay's raced against
    std::string rivalName = {}; // whose run that was, when it came from the board
    int64_t parMs = 0;          // the field's par (0: not known)
    bool fNoPar = false;        // the par pilot could not finish the field
    int64_t bestPossibleMs = 0; // the sum of the field's best segments, this run's included
};
