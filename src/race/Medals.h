// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Medals against a field's par, the par pilot's time. The pilot medal is
// for matching or beating the par; gold, silver and bronze for finishing within fixed
// multiples of it. Bronze is set so that a first finish on a typical field,
// with its bumps and stops, earns it: a typical par is under three minutes,
// so bronze asks for about eight.
enum class Medal { kNone = 0, kBronze, kSilver, kGold, kPilot };

constexpr double kGoldParFactor = 1.25;
constexpr double kSilverParFactor = 1.6;
constexpr double kBronzeParFactor = 3.0;

// The slowest time (ms) that still earns the medal on a field of that par;
// for the pilot medal the par itself, which must be matched. 0 for kNone or
// no par.
int64_t MedalTimeMs(Medal medal, int64_t parMs);
// The best medal a finish time earns; kNone without a par (parMs <= 0).
Medal MedalForTime(int64_t ms, int64_t parMs);
// The medal above (kPilot stays kPilot).
Medal NextMedal(Medal medal);

// The medal's name in English, marked for translation ("" for kNone).
const char* MedalName(Medal medal);

// At a gate the medal's pace is MedalTimeMs of the par's split there.
// The medal a split at a gate is chasing: the one above the best whose pace
// it keeps (the pilot's when it keeps even that).
Medal MedalToChase(int64_t splitMs, int64_t parSplitMs);
