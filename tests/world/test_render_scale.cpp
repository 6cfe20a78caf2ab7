// SPDX-License-Identifier: MIT
// The render scale's steps and holds, on a fake clock.
#include "world/RenderScale.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const double kPeriod = 1.0 / 60.0;

// Frames one period apart from *pnow on, costing fullCost at the full size
// and less with the pixels below it; the scale after each.
std::vector<float> RunFrames(RenderScale* pscale, double* pnow, double seconds, double fullCost)
{
    std::vector<float> scales;
    for (const double end = *pnow + seconds; *pnow < end; *pnow += kPeriod) {
        const float s = pscale->GetScale();
        pscale->FrameDrawn(*pnow, fullCost * s * s, kPeriod);
        scales.push_back(pscale->GetScale());
    }
    return scales;
}

int CountChanges(const std::vector<float>& scales, float before)
{
    int changes = 0;
    for (const float scale : scales) {
        changes += scale != before;
        before = scale;
    }
    return changes;
}

} // namespace

TEST(RenderScale, StepsDownAfterItsHoldAndUpOnlyWithRoomAtTheLargerSize)
{
    // A frame cost given at the full size; the fill shrinks with the pixels,
    // a fixed part does not, and below the full size stretching the scene
    // over the window adds its own.
    struct Case {
        const char* what;
        double fullCost;       // in periods at the full size
        double fixedCost;      // in periods, whatever the size
        double stretchCost;    // in periods, below the full size
        float expectedAfter10; // the scale after ten seconds
    };
    const Case cases[] = {
        {"fits: stays at the full size", 0.7, 0.05, 0.0, 1.0f},
        {"just over: one step down", 1.1, 0.05, 0.0, 0.875f},
        {"twice the period: down to the smallest that fits", 2.0, 0.05, 0.0, 0.625f},
        {"hopeless: the smallest step, no lower", 8.0, 0.05, 0.0, 0.5f},
        {"the stretch eats the first steps' saving: on to one that saves", 1.1, 0.05, 0.6, 0.5f},
        {"no step saves: back to the full size, and it stays", 1.1, 0.05, 1.0, 1.0f},
    };
    for (const Case& c : cases) {
        RenderScale scale;
        double now = 100.0;
        std::vector<float> scales;
        for (double t = 0.0; t < 10.0; t += kPeriod, now += kPeriod) {
            const float s = scale.GetScale();
            const double cost =
                (c.fixedCost + (c.fullCost - c.fixedCost) * s * s + (s < 1.0f ? c.stretchCost : 0.0)) * kPeriod;
            scale.FrameDrawn(now, cost, kPeriod);
            scales.push_back(scale.GetScale());
        }
        EXPECT_FLOAT_EQ(scales.back(), c.expectedAfter10) << c.what;
        // Once settled it holds: no change in the last five seconds.
        const std::vector<float> last(scales.end() - 300, scales.end());
        EXPECT_EQ(CountChanges(last, last.front()), 0) << c.what;
    }
}

TEST(RenderScale, HoldsBeforeEachStep)
{
    RenderScale scale;
    double now = 5.0;
    // Late frames: nothing changes before the hold, then one step, and the
    // next only after the new size has settled and been watched again.
    std::vector<float> scales = RunFrames(&scale, &now, RenderScale::kHoldDownSeconds - 0.05, 2.0 * kPeriod);
    EXPECT_EQ(CountChanges(scales, 1.0f), 0);
    scales = RunFrames(&scale, &now, 0.1, 2.0 * kPeriod);
    EXPECT_EQ(CountChanges(scales, 1.0f), 1);
    EXPECT_FLOAT_EQ(scale.GetScale(), 0.875f);
    scales = RunFrames(&scale, &now, RenderScale::kSettleSeconds + RenderScale::kHoldDownSeconds - 0.1, 2.0 * kPeriod);
    EXPECT_EQ(CountChanges(scales, 0.875f), 0);
    // Cheap frames now: back up, but only after the longer hold.
    scales = RunFrames(&scale, &now, RenderScale::kSettleSeconds + RenderScale::kHoldUpSeconds - 0.1, 0.2 * kPeriod);
    EXPECT_GE(scale.GetScale(), 0.75f);
    const float before = scale.GetScale();
    scales = RunFrames(&scale, &now, 0.2, 0.2 * kPeriod);
    EXPECT_GT(scale.GetScale(), before);
}

TEST(RenderScale, AHeldFrameKeepsTheScaleAndTheWatchStartsAgain)
{
    RenderScale scale;
    double now = 5.0;
    // Late frames for almost the hold, then a pause of late frames: no step
    // while held, and after it the whole hold again before one.
    RunFrames(&scale, &now, RenderScale::kHoldDownSeconds - 0.1, 2.0 * kPeriod);
    for (int i = 0; i < 120; ++i, now += kPeriod)
        scale.FrameHeld();
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.0f);
    std::vector<float> scales = RunFrames(&scale, &now, RenderScale::kHoldDownSeconds - 0.05, 2.0 * kPeriod);
    EXPECT_EQ(CountChanges(scales, 1.0f), 0);
    RunFrames(&scale, &now, 0.1, 2.0 * kPeriod);
    EXPECT_FLOAT_EQ(scale.GetScale(), 0.875f);
}

TEST(RenderScale, OneLateFrameInTwentyDoesNotStepButOneInFiveDoes)
{
    for (const int every : {20, 5}) {
        RenderScale scale;
        double now = 0.0;
        for (int frame = 0; frame < 600; ++frame, now += kPeriod)
            scale.FrameDrawn(now, (frame % every == 0 ? 3.0 : 0.5) * kPeriod * scale.GetScale() * scale.GetScale(),
                             kPeriod);
        if (every == 20)
            EXPECT_FLOAT_EQ(scale.GetScale(), 1.0f);
        else
            EXPECT_LT(scale.GetScale(), 1.0f);
    }
}

TEST(RenderScale, FixedChoicesIgnoreTheFramesAndAutoStartsAgainAtTheFullSize)
{
    const struct {
        int choice;
        float expected;
    } cases[] = {{RenderScale::kFull, 1.0f},
                 {RenderScale::kThreeQuarters, 0.75f},
                 {RenderScale::kHalf, 0.5f},
                 {7, 1.0f},
                 {-1, 1.0f}};
    for (const auto& c : cases) {
        RenderScale scale;
        scale.SetChoice(c.choice);
        double now = 0.0;
        const std::vector<float> scales =
            RunFrames(&scale, &now, 5.0, c.choice == 7 || c.choice == -1 ? 0.5 * kPeriod : 4.0 * kPeriod);
        EXPECT_FLOAT_EQ(scales.back(), c.expected) << c.choice;
    }
    RenderScale scale;
    double now = 0.0;
    RunFrames(&scale, &now, 5.0, 4.0 * kPeriod);
    EXPECT_LT(scale.GetScale(), 1.0f);
    scale.SetChoice(RenderScale::kHalf);
    scale.SetChoice(RenderScale::kAuto);
    EXPECT_FLOAT_EQ(scale.GetScale(), 1.0f);
    // A period of zero (nothing known) judges nothing.
    RenderScale unknown;
    for (int i = 0; i < 600; ++i)
        unknown.FrameDrawn(i * kPeriod, 1.0, 0.0);
    EXPECT_FLOAT_EQ(unknown.GetScale(), 1.0f);
}

TEST(RenderScale, ScaledSizeKeepsTheWindowAtTheFullShareAndAPixelAtLeast)
{
    const struct {
        int width, height;
        float scale;
        int expectedWidth, expectedHeight;
    } cases[] = {{1920, 1080, 1.0f, 1920, 1080},
                 {1920, 1080, 0.5f, 960, 540},
                 {1280, 720, 0.875f, 1120, 630},
                 {1921, 1081, 0.75f, 1441, 811},
                 {1, 1, 0.5f, 1, 1}};
    for (const auto& c : cases) {
        int width = 0, height = 0;
        RenderScale::ScaledSize(c.width, c.height, c.scale, &width, &height);
        EXPECT_EQ(width, c.expectedWidth);
        EXPECT_EQ(height, c.expectedHeight);
    }
}

TEST(RenderScale, ANewWorldContinuesAtTheLearnedScaleButNotAtAStepOnTrial)
{
    RenderScale learned;
    double now = 5.0;
    // Twice the period: AUTO settles on a step that helps.
    RunFrames(&learned, &now, 10.0, 2.0 * kPeriod);
    ASSERT_LT(learned.GetScale(), 1.0f);
    RenderScale next;
    next.ContinueFrom(learned);
    EXPECT_FLOAT_EQ(next.GetScale(), learned.GetScale());
    // Its first frames are watched afresh: a full hold before any step.
    const float start = next.GetScale();
    std::vector<float> scales = RunFrames(&next, &now, RenderScale::kHoldDownSeconds - 0.05, 8.0 * kPeriod);
    EXPECT_EQ(CountChanges(scales, start), 0);

    // Left in the middle of a trial (one step down, not yet judged): the
    // next world starts from the step the trial left.
    RenderScale trying;
    now = 50.0;
    RunFrames(&trying, &now, RenderScale::kHoldDownSeconds + 0.05, 2.0 * kPeriod);
    ASSERT_FLOAT_EQ(trying.GetScale(), 0.875f);
    RenderScale after;
    after.ContinueFrom(trying);
    EXPECT_FLOAT_EQ(after.GetScale(), 1.0f);
}
