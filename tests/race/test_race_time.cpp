// SPDX-License-Identifier: MIT
#include "race/RaceTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks how race seconds become whole milliseconds, and how times and differences are shown to
// hundredths.
TEST(RaceTime, MillisecondsTruncateLikeTheWholeSeconds)
{
    EXPECT_EQ(RaceMilliseconds(145.3789), 145378);
    EXPECT_EQ(RaceMilliseconds(59.9999), 59999);
    EXPECT_EQ(RaceMilliseconds(0.0), 0);
    EXPECT_EQ(RaceMilliseconds(-3.0), 0);
    // Converting NaN or infinity straight to an integer is undefined in C++, so both need handling
    // before the cast.
    EXPECT_EQ(RaceMilliseconds(std::nan("")), 0);
    EXPECT_GT(RaceMilliseconds(std::numeric_limits<double>::infinity()), 0);
}

TEST(RaceTime, TimesAndDeltasShowAsThePlayerReadsThem)
{
    // Times are cut, not rounded, and minutes run past 60.
    const struct {
        int64_t ms;
        const char* shown;
    } times[] = {
        {145379, "2:25.37"}, {0, "0:00.00"}, {9, "0:00.00"}, {61005, "1:01.00"}, {3725990, "62:05.99"}, {-5, "0:00.00"},
    };
    for (const auto& t : times)
        EXPECT_EQ(FormatRaceTime(t.ms), t.shown) << t.ms;

    // Differences round to the nearest hundredth: 4 ms shows as 0.00, 5 ms as 0.01. The sign comes
    // from the unrounded difference, hence "-0.00".
    const struct {
        int64_t ms, best;
        const char* shown;
    } deltas[] = {
        {100000, 101840, "-1.84"}, {100520, 100000, "+0.52"}, {100000, 100000, "+0.00"},    {100004, 100000, "+0.00"},
        {100005, 100000, "+0.01"}, {99996, 100000, "-0.00"},  {162500, 100000, "+1:02.50"}, {40000, 100000, "-1:00.00"},
    };
    for (const auto& d : deltas)
        EXPECT_EQ(FormatRaceDelta(d.ms, d.best), d.shown) << d.ms << " vs " << d.best;
}
