// SPDX-License-Identifier: MIT
#include "menus/RaceTimes.h"

#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <algorithm>

// Keeps a table of best times in whole seconds, ascending, with 0 for an empty place at the end.
// Insertion relies on that order, so a table is tidied first.
void TidyRaceTimes(int* aTimes, int count)
{
    if (!aTimes || count <= 0)
        return;
    for (int i = 0; i < count; ++i)
        if (aTimes[i] < 1 || aTimes[i] > kRaceSecondsMax)
            aTimes[i] = 0;
    // Empty places sort after every time.
    std::sort(aTimes, aTimes + count, [](int a, int b) { return a != 0 && (b == 0 || a < b); });
}

void ReadRaceTimes(int* aTimes, int count)
{
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, aTimes, count);
    TidyRaceTimes(aTimes, count);
}

int InsertRaceTime(int* aTimes, int count, int secondsRace)
{
    int iSlot = 0;
    // Passing equal times ranks a tie below: 90 put into 80, 90, 0 lands at place 2.
    while (iSlot < count && aTimes[iSlot] != 0 && aTimes[iSlot] <= secondsRace)
        ++iSlot;
    if (iSlot >= count)
        return -1;
    // Runs from the back so that each time is copied before its place is overwritten.
    for (int i = count - 2; i >= iSlot; --i)
        aTimes[i + 1] = aTimes[i];
    aTimes[iSlot] = secondsRace;
    return iSlot;
}

int RankRaceTimeInStore(int secondsRace, int count)
{
    return GameSettings::ChangeIntArrayParam(SettingKey::kRaceTimes, count, [secondsRace, count](int* aTimes) {
        TidyRaceTimes(aTimes, count);
        return InsertRaceTime(aTimes, count, secondsRace);
    });
}
