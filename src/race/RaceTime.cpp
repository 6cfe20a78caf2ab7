// SPDX-License-Identifier: MIT
#include "race/RaceTime.h"

#include <cmath>
#include <cstdio>

// Converts race clock readings to whole milliseconds and turns those into the texts and colours
// shown to the player. Plain times are cut to hundredths, differences are rounded.
int64_t RaceMilliseconds(double seconds)
{
    if (!(seconds > 0.0))
        return 0;
    // Beyond this nobody races; it keeps the conversion defined.
    if (seconds > 1.0e12)
        seconds = 1.0e12;
    return int64_t(seconds * 1000.0);
}

std::string FormatRaceTime(int64_t ms)
{
    if (ms < 0)
        ms = 0;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02d.%02d", (long long)(ms / 60000), int(ms / 1000 % 60),
                  int(ms % 1000 / 10));
    return text;
}

std::string FormatRaceDelta(int64_t ms, int64_t bestMs)
{
    const int64_t diff = ms - bestMs;
    // The sign comes from the exact difference, before rounding.
    const char sign = diff < 0 ? '-' : '+';
    // Hundredths rounded to nearest, so -0.004 shows as -0.00 not -0.01.
    const int64_t hundredths = ((diff < 0 ? -diff : diff) + 5) / 10;
    char text[48];
    // Tested after rounding, so 59996 ms behind becomes 6000 hundredths and shows as "+1:00.00",
    // not "+60.00".
    if (hundredths >= 6000)
        std::snprintf(text, sizeof text, "%c%lld:%02d.%02d", sign, (long long)(hundredths / 6000),
                      int(hundredths / 100 % 60), int(hundredths % 100));
    else
        std::snprintf(text, sizeof text, "%c%d.%02d", sign, int(hundredths / 100), int(hundredths % 100));
    return text;
}

void SplitDeltaColour(int64_t ms, int64_t bestMs, int palette, float* prgba)
{
    static const float kaLevel[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    static const float kaAhead[2][4] = {{0.3f, 1.0f, 0.3f, 1.0f}, {0.35f, 0.7f, 1.0f, 1.0f}};
    static const float kaBehind[2][4] = {{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.6f, 0.15f, 1.0f}};
    // Any palette other than 1 uses the first pair of colours, which keeps the index within the
    // tables.
    const int p = palette == 1 ? 1 : 0;
    // Smaller is ahead; an exact tie gets the neutral colour.
    const float* pcolour = ms < bestMs ? kaAhead[p] : ms > bestMs ? kaBehind[p] : kaLevel;
    for (int i = 0; i < 4; ++i)
        prgba[i] = pcolour[i];
}
