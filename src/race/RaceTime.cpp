// SPDX-License-Identifier: MIT
#include "race/RaceTime.h"

#include <cmath>
#include <cstdio>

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
    const char sign = diff < 0 ? '-' : '+';
    // Hundredths rounded to nearest, so -0.004 shows as -0.00 not -0.01.
    const int64_t hundredths = ((diff < 0 ? -diff : diff) + 5) / 10;
    char text[48];
    if (hundredths >= 6000)
        std::snprintf(text, sizeof text, "%c%lld:%02d.%02d", sign, (long long)(hundredths / 6000),
                      int(hundredths / 100 % 60), int(hundredths % 100));
    else
        std::snprintf(text, sizeof text, "%c%d.%02d", sign, int(hundredths / 100), int(hundredths % 100));
    return text;
}
