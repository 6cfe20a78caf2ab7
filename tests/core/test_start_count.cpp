// SPDX-License-Identifier: MIT
// The count before a race: the world waits through it, untouched and
// unrecorded, so the race it leads into replays bit for bit; a retry counts
// again.
#include "core/Game.h"
#include "core/RaceSession.h"
#include "pilot/ReplayDriver.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "race/Replay.h"
#include "support/GameSuite.h"
#include "support/SyntheticEvents.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr uint64_t kStepUs = 16667;
constexpr int kCountFrames = int(Game::kStartCountSeconds * 1e6 / double(kStepUs)) + 1;

} // namespace

class StartCount : public GameSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pharness = new GameHarness(kWidth, kHeight);
        s_pharness->UseFakeClock(kStepUs);
        if (s_pharness->StartGame())
            Game::SetStartCountSeconds(Game::kStartCountSeconds);
    }

    static Universe* World() { return Game::pGame->GetUniverse(); }
    static void Frame() { s_pharness->Frame(); }
};

TEST_F(StartCount, TheWorldWaitsThroughTheCountAndTheRaceReplaysBitForBit)
{
    const uint32_t seed = 4242;
    Game::pGame->RaceField(seed);
    ASSERT_EQ(Game::pGame->GetState(), kGameStateRacing);
    const TQ3Vector3D start = World()->GetCamera()->m_pos;
    // Through the count: the pointer moves, the throttle rises, a pause
    // comes and goes; the world and the recording stay as they were.
    for (int i = 0; i < kCountFrames - 1; ++i) {
        if (i == 10)
            Send(MakePointerMoveEvent(kWidth * 3 / 4, kHeight / 3));
        if (i == 20)
            Send(MakeKeyPressEvent('w'));
        if (i == 30 || i == 40)
            Send(MakeKeyPressEvent(0x1B));
        Frame();
        ASSERT_TRUE(Game::pGame->IsStartCounting()) << "frame " << i;
        ASSERT_EQ(World()->GetTimeElapsed(), 0.0) << "frame " << i;
        ASSERT_EQ(World()->GetCamera()->m_pos.z, start.z) << "frame " << i;
        ASSERT_TRUE(Game::pGame->GetRaceSession()->GetRecording().runs.empty()) << "frame " << i;
    }
    ASSERT_EQ(Game::pGame->GetState(), kGameStateRacing);
    // Paused frames do not run the count down.
    for (int i = 0; i < 12 && Game::pGame->IsStartCounting(); ++i)
        Frame();
    ASSERT_FALSE(Game::pGame->IsStartCounting());
    EXPECT_EQ(World()->GetTimeElapsed(), 0.0);

    // A few seconds of race, steered this way and that.
    for (int i = 0; i < 300; ++i) {
        if (i % 60 == 0)
            Send(MakePointerMoveEvent(kWidth / 2 + (i % 120 == 0 ? 60 : -50), kHeight / 2 + 30));
        if (i == 100)
            Send(MakeKeyPressEvent('w'));
        Frame();
    }
    const Universe& live = *World();
    EXPECT_NEAR(live.GetTimeElapsed(), 300 * double(kStepUs) / 1e6, 1e-9);
    ASSERT_GT(live.GetCamera()->m_speed, 0.0f);

    Replay recording = Game::pGame->GetRaceSession()->GetRecording();
    UseFieldSettingsForRun(recording.settings);
    Universe replayed(recording.seed);
    ReplayDriver driver(&recording, &replayed);
    while (!driver.IsDone())
        driver.Step();
    ClearFieldSettingsForRun();
    EXPECT_EQ(driver.ElapsedUs(), uint64_t(300) * kStepUs);
    EXPECT_EQ(replayed.GetTimeElapsed(), live.GetTimeElapsed());
    EXPECT_EQ(replayed.GetCamera()->m_pos.x, live.GetCamera()->m_pos.x);
    EXPECT_EQ(replayed.GetCamera()->m_pos.y, live.GetCamera()->m_pos.y);
    EXPECT_EQ(replayed.GetCamera()->m_pos.z, live.GetCamera()->m_pos.z);
    EXPECT_EQ(replayed.GetCamera()->m_speed, live.GetCamera()->m_speed);

    // The same through the file check, as `--replay --verify` does it.
    recording.result.ms = RaceMilliseconds(live.GetTimeElapsed());
    recording.result.gates = live.CountGatesTouched();
    recording.result.x = live.GetCamera()->m_pos.x;
    recording.result.y = live.GetCamera()->m_pos.y;
    recording.result.z = live.GetCamera()->m_pos.z;
    EXPECT_EQ(VerifyReplay(recording, stdout), 0);

    // The retry key starts the same field into the same count.
    Send(MakeKeyPressEvent('r'));
    Frame();
    EXPECT_EQ(Game::pGame->GetRaceSeed(), seed);
    EXPECT_TRUE(Game::pGame->IsStartCounting());
    EXPECT_EQ(World()->GetTimeElapsed(), 0.0);
}
