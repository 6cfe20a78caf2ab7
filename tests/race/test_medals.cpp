// SPDX-License-Identifier: MIT
#include "race/Medals.h"

#include <gtest/gtest.h>

// Pins the medal limits as multiples of the par and the medal a split should aim for: a par of
// 160000 ms puts gold at 1.25 times (200000), silver at 1.6 (256000) and bronze at 3 (480000).
TEST(Medals, ThresholdsAreFixedMultiplesOfPar)
{
    const int64_t par = 160000; // 2:40.00
    // Limits are inclusive, so the pairs sit one millisecond apart around them; zero and negative
    // times earn nothing.
    const struct {
        int64_t ms;
        Medal medal;
    } cases[] = {
        {1, Medal::kPilot},       {160000, Medal::kPilot},  {160001, Medal::kGold}, // matching the par earns it
        {200000, Medal::kGold},   {200001, Medal::kSilver}, {256000, Medal::kSilver},
        {256001, Medal::kBronze}, {480000, Medal::kBronze}, {480001, Medal::kNone},
        {3600000, Medal::kNone},  {0, Medal::kNone},        {-5, Medal::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MedalForTime(c.ms, par), c.medal) << c.ms;
    EXPECT_EQ(MedalTimeMs(Medal::kPilot, par), par);
    EXPECT_EQ(MedalTimeMs(Medal::kGold, par), 200000);
    EXPECT_EQ(MedalTimeMs(Medal::kSilver, par), 256000);
    EXPECT_EQ(MedalTimeMs(Medal::kBronze, par), 480000);
    // No par, no medal.
    EXPECT_EQ(MedalForTime(100000, 0), Medal::kNone);
    EXPECT_EQ(MedalTimeMs(Medal::kGold, 0), 0);
}

TEST(Medals, TheChaseIsTheNextMedalUp)
{
    const int64_t parSplit = 20000;
    // A par split of 20000 puts bronze pace at 60000, so a split of exactly 60000 already holds
    // bronze and chases silver.
    const struct {
        int64_t split;
        Medal chased;
    } cases[] = {
        {90000, Medal::kBronze}, {60000, Medal::kSilver}, {30000, Medal::kGold},
        {24000, Medal::kPilot},  {19000, Medal::kPilot},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MedalToChase(c.split, parSplit), c.chased) << c.split;
    EXPECT_EQ(NextMedal(Medal::kNone), Medal::kBronze);
    EXPECT_EQ(NextMedal(Medal::kPilot), Medal::kPilot);
}
