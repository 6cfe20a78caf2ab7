// SPDX-License-Identifier: MIT
#include "race/FieldCode.h"
#include "race/FieldSettings.h"

#include <gtest/gtest.h>

#include <set>

// Pins how the seed of a race field becomes text that players can share, and how that text is read
// back. A seed is written as eight characters, shown in two groups of four with an optional
// density letter behind, and the readers undo this while forgiving case, blanks and look-alike
// letters. A bad code or date must be refused without touching the caller's value. The calendar
// tests cover the dates that daily seeds follow, and the last test checks that the settings
// fingerprint reacts when a single value changes.
TEST(FieldCode, EverySeedRoundTripsThroughItsCode)
{
    // The alphabet has 32 characters, so 31 and 32 lie on either side of the step to a second
    // digit. The others cover both ends of the 32-bit range and the change of the top bit.
    const uint32_t seeds[] = {0u, 1u, 31u, 32u, 0x12345678u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        const std::string code = FieldCodeFromSeed(seed);
        ASSERT_EQ(code.size(), 8u) << seed;
        // The complement differs from the seed whatever the seed is, so a reader that returns true
        // without writing its result fails the next check.
        uint32_t back = ~seed;
        EXPECT_TRUE(SeedFromFieldCode(code, &back)) << code;
        EXPECT_EQ(back, seed) << code;
        const std::string shown = FieldCodeForDisplay(seed);
        EXPECT_EQ(shown, code.substr(0, 4) + "-" + code.substr(4));
        back = ~seed;
        EXPECT_TRUE(SeedFromFieldCode(shown, &back));
        EXPECT_EQ(back, seed) << shown;
    }
}

TEST(FieldCode, ReadsCodesAsPeopleTypeThem)
{
    // 0x0A1B2C3D; lower case, the look-alike letters and blanks all read.
    const std::string code = FieldCodeFromSeed(0x0A1B2C3Du);
    std::string typed;
    // Zeros become the letter O, ones become a small l, and the other letters drop to lower case.
    for (char c : code)
        typed += char(c == '1' ? 'l' : c == '0' ? 'O' : (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    typed.insert(4, " - ");
    uint32_t seed = 0;
    ASSERT_TRUE(SeedFromFieldCode(typed, &seed)) << typed;
    EXPECT_EQ(seed, 0x0A1B2C3Du);
}

TEST(FieldCode, RefusesBadCodesAndLeavesTheSeedAlone)
{
    const std::string good = FieldCodeFromSeed(0xDEADBEEFu);
    std::string swapped = good;
    std::swap(swapped[1], swapped[2]);
    std::string typo = good;
    // Picks a letter that is sure to differ from the one already there; otherwise the "typo" could
    // equal the good code and rightly be read.
    typo[3] = typo[3] == 'Z' ? 'Y' : 'Z';
    // The lengths tried are 0, 3, 7 and 9 beside the required 8. The last case passes its length
    // explicitly, because a string built from the bare literal would end at the nul and test just
    // "AB".
    const std::string cases[] = {
        "",
        "ABC",
        good.substr(0, 7),
        good + "0",
        "U" + good.substr(1),    // U is not in the alphabet
        good.substr(0, 7) + "*", // nor is Crockford's extra check symbol
        typo,
        "ZZZZZZZ0", // beyond 32 bits whatever the check says
        "ZZZZZZZZ",
        std::string("AB\0CDEFG", 8),
    };
    for (const std::string& text : cases) {
        // 42 is a marker: a refused code has to leave the caller's seed as it was.
        uint32_t seed = 42;
        EXPECT_FALSE(SeedFromFieldCode(text, &seed)) << text;
        EXPECT_EQ(seed, 42u) << text;
    }
    // Every single-character typo is caught by the check character.
    int caught = 0, tried = 0;
    // Eight positions with 31 wrong characters each make 248 codes. The check character itself is
    // one of the positions, so a typo there has to be noticed too.
    for (size_t i = 0; i < good.size(); ++i)
        for (char c : std::string("0123456789ABCDEFGHJKMNPQRSTVWXYZ")) {
            if (c == good[i])
                continue;
            std::string wrong = good;
            wrong[i] = c;
            uint32_t seed;
            ++tried;
            caught += SeedFromFieldCode(wrong, &seed) ? 0 : 1;
        }
    EXPECT_EQ(caught, tried);
    uint32_t seed;
    // Where the two neighbours are the same character, the swap changes nothing and the code is
    // still good, so there is nothing to refuse.
    if (swapped != good) {
        EXPECT_FALSE(SeedFromFieldCode(swapped, &seed)) << "neighbours swapped: " << swapped;
    }
}

TEST(FieldCode, DailySeedsFollowTheDateAndNewSeedsDiffer)
{
    EXPECT_EQ(DailySeed(2026, 12, 18), DailySeed(2026, 12, 18));
    std::set<uint32_t> days;
    for (int day = 1; day <= 31; ++day)
        days.insert(DailySeed(2026, 12, day));
    days.insert(DailySeed(2027, 12, 18));
    days.insert(DailySeed(2026, 11, 18));
    // 31 days of one month, plus the same day in another year and in another month, give 33
    // different seeds; a seed that ignored the year or the month would make the set smaller.
    EXPECT_EQ(days.size(), 33u);
    std::set<uint32_t> fresh;
    for (int i = 0; i < 16; ++i)
        fresh.insert(NewRaceSeed());
    // At least 15 of 16 must differ. One repeat is tolerated, as fresh seeds are not promised to
    // be unique.
    EXPECT_GT(fresh.size(), 14u);
}

TEST(FieldCode, ACodeNamesTheDensityToo)
{
    const uint32_t seed = 0x00D3E301u;
    const std::string code = FieldCodeForDisplay(seed);
    // In the last case the hyphens hide that H is just the eighth symbol: it must not pass for a
    // density letter behind a full code.
    const struct {
        std::string text;
        bool fRead;
        FieldDensity density;
    } cases[] = {
        {code, true, FieldDensity::kNormal}, // today's codes: the default density
        {code + "-N", true, FieldDensity::kNormal},
        {code + "-H", true, FieldDensity::kHalf},
        {code + "h", true, FieldDensity::kHalf},
        {code + "-X", true, FieldDensity::kCustom},
        {code + "-Q", false, FieldDensity::kNormal},
        {code + "-HH", false, FieldDensity::kNormal},
        {code.substr(0, 8) + "-H", false, FieldDensity::kNormal}, // a character short
    };
    for (const auto& c : cases) {
        uint32_t read = 0;
        FieldDensity density = FieldDensity::kNormal;
        EXPECT_EQ(FieldFromCode(c.text, &read, &density), c.fRead) << c.text;
        if (c.fRead) {
            EXPECT_EQ(read, seed) << c.text;
            EXPECT_EQ(density, c.density) << c.text;
        }
    }
    EXPECT_EQ(FieldCodeForDisplay(seed, FieldDensity::kNormal), code);
    EXPECT_EQ(FieldCodeForDisplay(seed, FieldDensity::kHalf), code + "-H");
    EXPECT_EQ(FieldCodeForDisplay(seed, FieldDensity::kCustom), code + "-X");

    // Which settings a code stands for: the menus' two choices, or custom.
    FieldSettings half = StandardFieldSettings(FieldDensity::kHalf);
    EXPECT_EQ(FieldDensityOf(StandardFieldSettings(FieldDensity::kNormal)), FieldDensity::kNormal);
    EXPECT_EQ(FieldDensityOf(half), FieldDensity::kHalf);
    EXPECT_EQ(half.densityCenter, 0.25f);
    // The density centre is still 0.25 here, so the density alone does not decide: one differing
    // value elsewhere makes the settings custom.
    half.maxSpeed = 5.0f; // a hand-edited tuning value
    EXPECT_EQ(FieldDensityOf(half), FieldDensity::kCustom);
    EXPECT_NE(FieldSettingsFingerprint(half), FieldSettingsFingerprint(StandardFieldSettings(FieldDensity::kHalf)));
}

TEST(FieldCode, DatesAreReadOnlyAsRealCalendarDays)
{
    // 2000 is a leap year because 400 divides it, while 1900 is not. "-026-04-01" has the right
    // length and hyphens, but a sign stands where a digit must be.
    const struct {
        const char* text;
        bool fRead;
        int year, month, day;
    } cases[] = {
        {"2026-12-18", true, 2026, 12, 18}, {"2024-02-29", true, 2024, 2, 29},
        {"2000-02-29", true, 2000, 2, 29},  {"0001-01-01", true, 1, 1, 1},
        {"2023-02-29", false, 0, 0, 0},     {"1900-02-29", false, 0, 0, 0},
        {"2026-13-01", false, 0, 0, 0},     {"2026-00-10", false, 0, 0, 0},
        {"2026-04-31", false, 0, 0, 0},     {"2026-4-1", false, 0, 0, 0},
        {"2026/04/01", false, 0, 0, 0},     {"20260401", false, 0, 0, 0},
        {"2026-04-01x", false, 0, 0, 0},    {"", false, 0, 0, 0},
        {"-026-04-01", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // -1 is no valid part of a date, so it shows whether a refused text wrote to the year.
        int year = -1, month = -1, day = -1;
        EXPECT_EQ(ParseIsoDate(c.text, &year, &month, &day), c.fRead) << c.text;
        if (c.fRead) {
            EXPECT_EQ(IsoDateText(year, month, day), c.text);
            EXPECT_EQ(month, c.month);
        } else {
            EXPECT_EQ(year, -1) << c.text << ": left alone";
        }
    }
}

TEST(FieldCode, TheUtcDateOfAMoment)
{
    // 86400 seconds make a day, so 86399 is still the first one. -1 must round down to the day
    // before; plain integer division would give day 0. The last moment does not fit in 32 bits.
    const struct {
        int64_t seconds;
        const char* date;
    } cases[] = {
        {0, "1970-01-01"},         {86399, "1970-01-01"},     {86400, "1970-01-02"},      {-1, "1969-12-31"},
        {951782400, "2000-02-29"}, {951868799, "2000-02-29"}, {1798675200, "2026-12-31"}, {253402300799, "9999-12-31"},
    };
    for (const auto& c : cases) {
        int year, month, day;
        UtcDateOf(c.seconds, &year, &month, &day);
        EXPECT_EQ(IsoDateText(year, month, day), c.date) << c.seconds;
    }
}

TEST(FieldSettings, FingerprintChangesWithEveryValue)
{
    FieldSettings base;
    // Halves and quarters of this size are exact in a float, so adding 0.25 below really changes
    // the value and cannot be lost to rounding.
    for (int i = 0; i < FieldSettings::kCount; ++i)
        base.Values()[i] = 0.5f + float(i);
    std::set<std::string> prints = {FieldSettingsFingerprint(base)};
    for (int i = 0; i < FieldSettings::kCount; ++i) {
        FieldSettings changed = base;
        changed.Values()[i] += 0.25f;
        EXPECT_NE(changed, base);
        prints.insert(FieldSettingsFingerprint(changed));
    }
    EXPECT_EQ(prints.size(), size_t(FieldSettings::kCount + 1));
    EXPECT_EQ(FieldSettingsFingerprint(base).size(), 8u);
}
