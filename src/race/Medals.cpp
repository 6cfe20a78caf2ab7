// SPDX-License-Identifier: MIT
#include "race/Medals.h"

#include "sys/Localization.h"

#include <cmath>
#include <initializer_list>

// Turns a par into medal limits and a time into the best medal whose limit it meets. Limits are
// rounded down to whole milliseconds: a par of 100001 gives gold up to 125001. Times and pars are
// plain arguments and no state is kept, so splits at a gate work just like finish times.
int64_t MedalTimeMs(Medal medal, int64_t parMs)
{
    if (parMs <= 0)
        return 0;
    switch (medal) {
    case Medal::kPilot:
        return parMs;
    case Medal::kGold:
        return (int64_t)std::floor((double)parMs * kGoldParFactor);
    case Medal::kSilver:
        return (int64_t)std::floor((double)parMs * kSilverParFactor);
    case Medal::kBronze:
        return (int64_t)std::floor((double)parMs * kBronzeParFactor);
    case Medal::kNone:
        break;
    }
    return 0;
}

Medal MedalForTime(int64_t ms, int64_t parMs)
{
    if (parMs <= 0 || ms <= 0)
        return Medal::kNone;
    // Matching the pilot to the hundredth is as good as beating it.
    if (ms <= parMs)
        return Medal::kPilot;
    // Tightest limit first, since a gold time also meets silver and bronze. With a par of 100000,
    // a time of 150000 misses gold's 125000 and returns silver at 160000.
    for (Medal medal : {Medal::kGold, Medal::kSilver, Medal::kBronze})
        if (ms <= MedalTimeMs(medal, parMs))
            return medal;
    return Medal::kNone;
}

Medal NextMedal(Medal medal)
{
    switch (medal) {
    case Medal::kNone:
        return Medal::kBronze;
    case Medal::kBronze:
        return Medal::kSilver;
    case Medal::kSilver:
        return Medal::kGold;
    case Medal::kGold:
    case Medal::kPilot:
        break;
    }
    return Medal::kPilot;
}

const char* MedalName(Medal medal)
{
    switch (medal) {
    case Medal::kPilot:
        return N_("Pilot");
    case Medal::kGold:
        return N_("Gold");
    case Medal::kSilver:
        return N_("Silver");
    case Medal::kBronze:
        return N_("Bronze");
    case Medal::kNone:
        break;
    }
    return "";
}

Medal MedalToChase(int64_t splitMs, int64_t parSplitMs)
{
    // A split slower than bronze pace, or one without a par, gives kNone here and so chases
    // bronze.
    const Medal kept = MedalForTime(splitMs, parSplitMs);
    return kept == Medal::kPilot ? Medal::kPilot : NextMedal(kept);
}
