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

// Puts secondsRace into the tidied table at its rank (a tie ranks below the
// time already there), dropping the last; its place (0 = first), or -1 when
// it is not among them.
int InsertRaceTime(int* aTimes, int count, int secondsRace);

// Ranks secondsRace among the stored best times in one read-insert-write
// under the settings lock, so a second copy of the game ranking at the same
// moment keeps its time too. Its place, or -1.
int RankRaceTimeInStore(int secondsRace, int count);
