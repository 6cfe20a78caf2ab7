// SPDX-License-Identifier: MIT
#pragma once

// The longest race time the menus show and rank: 5999:59. A stored time
// beyond it, or below one second, came from a damaged or hand-edited file.
constexpr int kRaceSecondsMax = 100 * 3600 - 1;

// Puts the stored best times in the order the menus show and rank them:
// times a race can take, best first, then the empty places (0). Times
// outside 1 to kRaceSecondsMax become empty places.
void TidyRaceTimes(int* aTimes, int count);

// The stored best times ("RaceTimes"), tidied; the file keeps its own order
// until the next ranking writes the table back.
void ReadRaceTimes(int* aTimes, int count);
