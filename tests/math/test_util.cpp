// SPDX-License-Identifier: MIT
#include "math/util.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The case with lo 1 above hi 0 fixes the order of the tests: 0.5 is below lo, so the result is 1,
// while a clamp that looked at hi first would give 0.
TEST(Util, FltClampTestsLowerBoundFirst)
{
    struct Case {
        float x, lo, hi, expected;
    } cases[] = {
        {5, 0, 1, 1}, {-1, 0, 1, 0}, {0.5f, 0, 1, 0.5f}, {0.5f, 1, 0, 1}, {1, 0, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FltClamp(c.x, c.lo, c.hi), c.expected) << c.x;
}

TEST(Util, FltIsCloseToIsStrict)
{
    EXPECT_TRUE(FltIsCloseTo(1.0f, 1.009f));
    EXPECT_TRUE(FltIsCloseTo(-3.0f, -3.0f));
    EXPECT_FALSE(FltIsCloseTo(1.0f, 1.02f));
    EXPECT_TRUE(FltIsCloseTo(0.0f, 0.01f)); // 0.01f lies just below 0.01
    EXPECT_FALSE(FltIsCloseTo(0.0f, 0.0100001f));
    EXPECT_FALSE(FltIsCloseTo(0.0f, -0.5f));
}

TEST(Util, IntSwapAndDistSquared)
{
    int a = 3, b = -7;
    IntSwap(a, b);
    EXPECT_EQ(a, -7);
    EXPECT_EQ(b, 3);
    EXPECT_FLOAT_EQ(DistSquared({1, 2, 3}, {4, -2, 3}), 25.0f);
}

TEST(Util, RandRoundsTopValuesToOne)
{
    EXPECT_EQ(RandFromRaw(0), 0.0f);
    // From 2^30 up to 2^31 floats lie 128 apart. 2147483583 therefore rounds down to 2147483520,
    // while 2147483584 is the midpoint and rounds up to 2^31, which gives exactly 1.
    EXPECT_LT(RandFromRaw(2147483583), 1.0f);
    EXPECT_EQ(RandFromRaw(2147483584), 1.0f);
    EXPECT_EQ(RandFromRaw(2147483647), 1.0f);
}

TEST(Util, RandRangeStaysWithinBothEnds)
{
    struct Case {
        int raw, lo, hi, expected;
    } cases[] = {
        {0, 1, 2, 1},
        {1073741760, 1, 2, 1}, // the float just below 0.5
        {1073741823, 1, 2, 2}, // rounds up to 0.5 in float
        {1073741824, 1, 2, 2},
        {2147483583, 0, 2, 2},
        // Rand() is exactly 1 here; the result must still be hi, not hi + 1.
        {2147483584, 1, 2, 2},
        {2147483647, 0, 2, 2},
        {2147483647, -5, -5, -5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandRangeFromRaw(c.raw, c.lo, c.hi), c.expected) << c.raw << " " << c.lo << " " << c.hi;

    FieldRandom random(12345);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int r = RandRange(random, 0, 2);
        // These stop the test instead of going on, because r indexes seen in the next step and a
        // value outside 0 to 2 would write past the array.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        ++seen[r];
        const float u = Rand(random);
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // 3000 draws over three values give about 1000 each, so 800 leaves room for chance yet still
    // catches an end value that comes up too rarely.
    for (int n : seen)
        EXPECT_GT(n, 800);
}

} // namespace
