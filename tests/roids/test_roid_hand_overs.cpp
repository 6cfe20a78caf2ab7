// SPDX-License-Identifier: MIT
// When a frame hands its asteroids to the rasteriser: the schedule alone.
#include "roids/RoidHandOvers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The end batch's part ends for a batch of count, counting one at a time.
std::vector<size_t> EndBatchPartEnds(const RoidHandOvers& handOvers, size_t count)
{
    std::vector<size_t> ends;
    for (size_t i = 0; i < count; ++i)
        if (handOvers.PassesInEndBatch(i, i + 1, count))
            ends.push_back(i + 1);
    return ends;
}

} // namespace

TEST(RoidHandOvers, TheEndBatchIsInPartsOnlyInFramesThatTestAndOnlyWhenLarge)
{
    const struct {
        bool fTesting;
        size_t count;
        std::vector<size_t> ends;
    } cases[] = {
        {false, 257, {}},      // the start view: no test, no parts
        {true, 127, {}},       // too small to be worth it
        {true, 128, {16, 32}}, // an eighth and a quarter
        {true, 1000, {125, 250}},
    };
    for (const auto& c : cases) {
        RoidHandOvers handOvers;
        handOvers.StartFrame();
        if (c.fTesting)
            handOvers.StartOcclusionTest();
        EXPECT_EQ(EndBatchPartEnds(handOvers, c.count), c.ends) << c.count << (c.fTesting ? " testing" : "");
    }
    // A run of several asteroids passes a point once.
    RoidHandOvers handOvers;
    handOvers.StartFrame();
    handOvers.StartOcclusionTest();
    EXPECT_TRUE(handOvers.PassesInEndBatch(100, 140, 1000));
    EXPECT_FALSE(handOvers.PassesInEndBatch(125, 200, 1000));
}

TEST(RoidHandOvers, TwoAFrameAtMostAfter64And192KeptAndAgainNextFrame)
{
    RoidHandOvers handOvers;
    for (int frame = 0; frame < 2; ++frame) {
        handOvers.StartFrame();
        handOvers.StartOcclusionTest();
        std::vector<int> at;
        for (int kept = 1; kept <= 1000; ++kept)
            if (handOvers.AfterKept(kept) && handOvers.Take())
                at.push_back(kept);
        EXPECT_EQ(at, (std::vector<int>{64, 192}));
        // The end batch's parts find the frame's share taken.
        EXPECT_FALSE(handOvers.Take());
        EXPECT_EQ(handOvers.GetCountThisFrame(), RoidHandOvers::kMostPerFrame);
    }
}
