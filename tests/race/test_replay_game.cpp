// SPDX-License-Identifier: MIT
// Races flown through the game object by an autopilot on a made-up clock:
// every finished race is recorded, and the recording replayed on a world of
// its own flies to the same finish. With VORTLANE_WRITE_DEMOS=DIR it also
// writes the short demo recordings that the replay tests check.
#include "core/Game.h"
#include "core/GameEvent.h"
#include "core/RaceSession.h"
#include "pilot/ReplayDriver.h"
#include "text/Overlay.h"
#include "menus/Menu.h"
#include "menus/MenuGame.h"
#include "sys/Host.h"
#include "sys/UserDirs.h"
#include "race/FieldCode.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/GameSuite.h"
#include "support/SyntheticEvents.h"
#include "world/Camera.h"
#include "world/Universe.h"
#include "world/Waypoint.h"
#include "support/SettingsStoreForTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Small, so that a frame costs little: the pointer maps to the same turn
// demands at any size.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr uint64_t kStepUs = 1000000 / 30;

// Points the pointer so the ship turns toward the active gate, in steps of
// whole pixels as a real pointer would, and keeps the throttle open.
void Autopilot(const GameHarness& harness)
{
    Universe* puniverse = Game::pGame->GetUniverse();
    Camera* pship = puniverse->GetCamera();
    TQ3Vector3D toGate, local;
    Vector3D_Subtract(&puniverse->GetWaypoint()->m_pos, &pship->m_pos, &toGate);
    Vector3D_Normalize(&toGate, &toGate);
    TQ3Quaternion inverse;
    Q3Quaternion_Invert(&pship->m_rotation, &inverse);
    Q3Vector3D_TransformQuaternion(&toGate, &inverse, &local);
    // Ahead is -z: a gate behind asks for the fullest turn.
    float dx = 3.0f * local.x, dy = 3.0f * local.y;
    if (local.z > 0.0f) {
        const float len = std::sqrt(dx * dx + dy * dy);
        dx = len > 0.0f ? dx / len : 1.0f;
        dy = len > 0.0f ? dy / len : 0.0f;
    }
    dx = std::fmax(-1.0f, std::fmin(1.0f, dx));
    dy = std::fmax(-1.0f, std::fmin(1.0f, dy));
    harness.Send(MakePointerMoveEvent(int(std::lround(kWidth / 2 + dx * kWidth / 2)),
                                      int(std::lround(kHeight / 2 + dy * kHeight / 2))));
    if (pship->GetTargetVPct() < 0.99f)
        harness.Send(MakeKeyPressEvent('w'));
}

class ReplayGame : public GameSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pharness = new GameHarness(kWidth, kHeight);
        s_pharness->UseFakeClock(kStepUs);
        s_pharness->StartGame();
    }

    // One frame as the view host runs it, kStepUs after the last.
    static void Frame() { s_pharness->Frame(); }

    static void UseField(float edge, float center)
    {
        GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityEdge, edge);
        GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, center);
    }

    // Flies the field with the autopilot for at most the given frames;
    // true when the race finished.
    static bool Fly(uint32_t seed, int cFrames)
    {
        Game::pGame->RaceField(seed);
        Menu::ClearCurrent();
        for (int i = 0; i < cFrames; ++i) {
            if (Game::pGame->GetState() != kGameStateRacing)
                return true;
            Autopilot(*s_pharness);
            Frame();
        }
        return Game::pGame->GetState() != kGameStateRacing;
    }
};

} // namespace

TEST_F(ReplayGame, AFinishedRaceIsRecordedAndItsReplayFliesTheSameRace)
{
    UseField(0.0f, 0.0f); // nothing in the way of the autopilot
    const uint32_t seed = 0x0000BEEFu;
    // The recording carries the name the player set, which verifies nothing.
    GameSettings::SetStringParam(SettingKey::kPlayerName, "Ana Lía");
    const bool fFinished = Fly(seed, 30 * 60 * 6);
    GameSettings::SetStringParam(SettingKey::kPlayerName, "");
    ASSERT_TRUE(fFinished) << "the autopilot did not finish within six minutes";
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    const RaceSession* psession = Game::pGame->GetRaceSession();
    ASSERT_NE(psession, nullptr);
    const std::string path = psession->GetSavedReplayPath();
    ASSERT_FALSE(path.empty());

    Replay replay;
    std::string reason;
    ASSERT_TRUE(LoadReplayFile(path, &replay, &reason)) << reason;
    EXPECT_EQ(replay.pilot, "Ana Lía");
    EXPECT_EQ(replay.seed, seed);
    EXPECT_EQ(replay.result.gates, 8);
    EXPECT_EQ(replay.result.ms, RaceMilliseconds(Game::pGame->GetUniverse()->GetGateTime(7)));
    EXPECT_EQ(ReplayMismatch(replay), "");
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(VerifyReplay(replay, out), 0);
    std::fclose(out);
    // The best run's recording is kept under its field's name, and the
    // record points at it.
    FieldRecord record;
    ASSERT_TRUE(RecordStore().Load(seed, FieldSettingsFromStore(), &record));
    EXPECT_EQ(record.bestMs, replay.result.ms);
    EXPECT_TRUE(std::filesystem::exists(UserDataDir() + "/replays/" + record.replayFile));

    // A changed flight is caught: one tick's step longer than recorded.
    Replay changed = replay;
    changed.runs[changed.runs.size() / 2].tick.dtUs += 50000;
    out = std::tmpfile();
    EXPECT_EQ(VerifyReplay(changed, out), 1);
    std::fclose(out);
    // The player's own field settings do not matter: the recording's hold
    // for its flight alone, and the player's stay as they were.
    UseField(0.01f, 0.5f);
    EXPECT_EQ(ReplayMismatch(replay), "");
    out = std::tmpfile();
    EXPECT_EQ(VerifyReplay(replay, out), 0);
    std::fclose(out);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter), 0.5f);
    // Other race rules: refused with both versions named, not replayed wrongly.
    Replay older = replay;
    older.rules = kRaceRulesVersion - 1;
    const std::string mismatch = ReplayMismatch(older);
    EXPECT_NE(mismatch.find("rules version " + std::to_string(kRaceRulesVersion - 1)), std::string::npos) << mismatch;
    EXPECT_NE(mismatch.find("rules version " + std::to_string(kRaceRulesVersion)), std::string::npos) << mismatch;
    out = std::tmpfile();
    EXPECT_EQ(VerifyReplay(older, out), 2);
    std::fclose(out);

    // Played back in the game with the player's own settings other than
    // the recording's, the replay reaches the same finish, and ranks nothing.
    int times[5];
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    Game::pGame->PlayReplay(std::make_unique<Replay>(replay));
    Menu::ClearCurrent();
    EXPECT_TRUE(Game::pGame->IsReplaying());
    for (int i = 0; i < 30 * 60 * 6 && Game::pGame->GetState() == kGameStateRacing; ++i) {
        Send(MakeKeyPressEvent('s')); // the player's keys do not fly a replay
        Frame();
    }
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(RaceMilliseconds(Game::pGame->GetUniverse()->GetGateTime(7)), replay.result.ms);
    int after[5];
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, after, 5);
    EXPECT_EQ(std::vector<int>(after, after + 5), std::vector<int>(times, times + 5));
    Game::pGame->SwitchToState(kGameStateMenu);
    EXPECT_FALSE(Game::pGame->IsReplaying());
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter), 0.5f);
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

// --race FILE: a committed demo raced against. The race is on the demo's
// field with the demo's settings (not the player's), its run flies as the
// ghost, and the player's own settings stay as they were.
TEST_F(ReplayGame, RacingAgainstADemoUsesItsFieldSettingsAndItsRunAsTheGhost)
{
    Replay demo;
    std::string reason;
    ASSERT_TRUE(LoadReplayFile(std::string(std::getenv("VL_DEMO_DIR")) + "/into-the-field.vlreplay", &demo, &reason))
        << reason;
    UseField(0.01f, 0.25f); // the player's own density differs from the demo's
    GameSettings::SetIntParam(SettingKey::kGhost, 1);
    auto pflight = std::make_unique<ReplayFlight>();
    FlyReplay(demo, pflight.get());
    ASSERT_TRUE(ReplayResultsAgree(pflight->result, demo.result));
    const GhostPath expected = pflight->ghost;
    const ReplayFlight* prival = pflight.get();
    Game::pGame->RaceAgainst(std::move(pflight));
    Menu::ClearCurrent();
    EXPECT_EQ(Game::pGame->GetRaceSeed(), demo.seed);
    EXPECT_EQ(Game::pGame->GetRaceSettings(), demo.settings);
    EXPECT_EQ(Game::pGame->GetRival(), prival);
    // The demo's field at its default density (the player's half density
    // would give about half as many); docs/field-generator.md rebuilds it.
    EXPECT_EQ(Game::pGame->GetUniverse()->CountRoids(), 8345);
    for (int i = 0; i < 30 * 20; ++i)
        Frame();
    TQ3Vector3D ghost;
    ASSERT_TRUE(Game::pGame->GetUniverse()->GetGhostPosition(&ghost));
    float x, y, z;
    ASSERT_TRUE(expected.PositionAt(Game::pGame->GetUniverse()->GetTimeElapsed(), &x, &y, &z));
    EXPECT_EQ(ghost.x, x);
    EXPECT_EQ(ghost.y, y);
    EXPECT_EQ(ghost.z, z);
    // Back in the menus the player's own settings hold again, untouched;
    // a race of the player's own leaves the rival behind.
    Game::pGame->SwitchToState(kGameStateMenu);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter), 0.25f);
    SettingsStoreForTests::ReloadFromDisk();
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter), 0.25f);
    Game::pGame->SwitchToState(kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetRival(), nullptr);
    EXPECT_EQ(Game::pGame->GetRaceSettings().densityCenter, 0.25f);
    Game::pGame->SwitchToState(kGameStateMenu);
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

// Against a finished run, the end screen and the splits compare with that
// run, not the player's own best: the same line flown again is +0.00.
TEST_F(ReplayGame, AFinishedRivalIsWhatTheEndScreenComparesWith)
{
    UseField(0.0f, 0.0f); // nothing in the way of the autopilot
    const uint32_t seed = 0x0000C0DEu;
    ASSERT_TRUE(Fly(seed, 30 * 60 * 6));
    Replay replay;
    std::string reason;
    ASSERT_TRUE(LoadReplayFile(Game::pGame->GetRaceSession()->GetSavedReplayPath(), &replay, &reason)) << reason;
    ASSERT_EQ(replay.result.gates, 8);
    auto pflight = std::make_unique<ReplayFlight>();
    ASSERT_TRUE(FlyReplay(replay, pflight.get()));
    Game::pGame->RaceAgainst(std::move(pflight));
    Menu::ClearCurrent();
    for (int i = 0; i < 30 * 60 * 6 && Game::pGame->GetState() == kGameStateRacing; ++i) {
        Autopilot(*s_pharness);
        Frame();
    }
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    const std::string exact = Menu::GetCurrent()->GetItemOverlay(6)->GetString();
    EXPECT_NE(exact.find("+0.00 vs. replay " + FormatRaceTime(replay.result.ms)), std::string::npos) << exact;
    Game::pGame->SwitchToState(kGameStateMenu);
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

// The viewer's keys while a replay plays: speed, hold and restart.
TEST_F(ReplayGame, TheReplayViewerHoldsChangesSpeedAndRestarts)
{
    auto pdemo = std::make_unique<Replay>();
    std::string reason;
    ASSERT_TRUE(LoadReplayFile(std::string(std::getenv("VL_DEMO_DIR")) + "/first-gates.vlreplay", pdemo.get(), &reason))
        << reason;
    Game::pGame->PlayReplay(std::move(pdemo));
    Menu::ClearCurrent();
    ASSERT_TRUE(Game::pGame->IsReplaying());
    auto clock = []() { return Game::pGame->GetUniverse()->GetTimeElapsed(); };
    const struct {
        char key;
        double speed;
    } steps[] = {{'+', 2.0}, {'+', 4.0}, {'+', 4.0}, {'-', 2.0}, {'-', 1.0}, {'-', 0.5}, {'-', 0.25}, {'-', 0.25}};
    for (const auto& step : steps) {
        Send(MakeKeyPressEvent(step.key));
        EXPECT_EQ(Game::pGame->GetReplaySpeed(), step.speed) << step.key;
        const double before = clock();
        for (int i = 0; i < 30; ++i)
            Frame();
        // One second of frames plays the speed's seconds of the race, to a step.
        EXPECT_NEAR(clock() - before, step.speed, 0.04) << step.key;
    }
    Send(MakeKeyPressEvent(' '));
    EXPECT_TRUE(Game::pGame->IsReplayHeld());
    const double held = clock();
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(clock(), held);
    Send(MakeKeyPressEvent(' '));
    Frame();
    Frame();
    EXPECT_GT(clock(), held);
    // R starts it again on a new world, from the start.
    Send(MakeKeyPressEvent('r'));
    EXPECT_TRUE(Game::pGame->IsReplaying());
    EXPECT_EQ(clock(), 0.0);
    Game::pGame->SwitchToState(kGameStateMenu);
    EXPECT_FALSE(Game::pGame->IsReplaying());
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

// A recording that stops short of the finish ends on the end-of-race
// screen instead of freezing on its last frame.
TEST_F(ReplayGame, AReplayEndingBeforeTheFinishEndsOnTheEndScreen)
{
    UseField(0.01f, 0.5f);
    Replay replay;
    replay.build = RaceBuildVersion();
    replay.seed = 0x00D3E301u;
    replay.settings = FieldSettingsFromStore();
    ReplayTick tick;
    tick.dtUs = uint32_t(kStepUs);
    for (int i = 0; i < 60; ++i)
        replay.AddTick(tick);
    Game::pGame->PlayReplay(std::make_unique<Replay>(replay));
    Menu::ClearCurrent();
    for (int i = 0; i < 30 * 10 && Game::pGame->GetState() == kGameStateRacing; ++i)
        Frame();
    EXPECT_EQ(Game::pGame->GetState(), kGameStateMenu);
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_FALSE(Game::pGame->GetUniverse()->IsRaceFinished());
    Game::pGame->SwitchToState(kGameStateMenu);
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

// The costliest recordings the reader takes check in about a second, and a
// check stops at once on SIGINT with the shell's status for it.
TEST_F(ReplayGame, CheckingTheLongestRecordingIsBoundedAndStopsOnSigint)
{
    Replay replay;
    replay.build = RaceBuildVersion();
    replay.seed = 0x00D3E301u;
    replay.settings = FieldSettingsFromStore();
    replay.runs.push_back(ReplayRun{ReplayTick(), uint32_t(Replay::kMaxTicks)}); // zero steps
    replay.cTicks = Replay::kMaxTicks;
    Replay reread;
    std::string reason;
    ASSERT_TRUE(ReplayFromText(ReplayToText(replay), &reread, &reason)) << reason;
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(VerifyReplay(reread, out), 1) << "checked to the end: it differs from its empty result";

    // The largest step for as many ticks is beyond an hour: refused unread.
    replay.runs[0].tick.dtUs = Replay::kMaxTickUs;
    EXPECT_FALSE(ReplayFromText(ReplayToText(replay), &reread, &reason));

    InstallQuitSignalHandlers();
    std::raise(SIGINT);
    replay.runs[0].tick.dtUs = 0;
    EXPECT_EQ(VerifyReplay(replay, out), 128 + SIGINT);
    ClearQuitRequest();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::fclose(out);
}

// Not a check: writes the demo recordings when asked to.
TEST_F(ReplayGame, WritesTheDemoRecordingsWhenAsked)
{
    const char* dir = std::getenv("VORTLANE_WRITE_DEMOS");
    if (dir == nullptr)
        GTEST_SKIP() << "set VORTLANE_WRITE_DEMOS=DIR to write the demo recordings";
    UseField(0.01f, 0.5f); // the default field, as the demo tests run with
    const struct {
        const char* name;
        uint32_t seed;
        int cFrames;
    } demos[] = {{"first-gates", 0x00D3E303u, 30 * 40}, {"into-the-field", 0x00D3E302u, 30 * 75}};
    for (const auto& demo : demos) {
        Fly(demo.seed, demo.cFrames);
        Universe* puniverse = Game::pGame->GetUniverse();
        // RaceSession records until the finish; a demo stops earlier.
        Replay replay = Game::pGame->GetRaceSession()->GetRecording();
        replay.result.ms = RaceMilliseconds(puniverse->GetTimeElapsed());
        replay.result.gates = puniverse->CountGatesTouched();
        replay.result.x = puniverse->GetCamera()->m_pos.x;
        replay.result.y = puniverse->GetCamera()->m_pos.y;
        replay.result.z = puniverse->GetCamera()->m_pos.z;
        std::ofstream(std::string(dir) + "/" + demo.name + ".vlreplay") << ReplayToText(replay);
        std::printf("%s: %d gates, %lld ms\n", demo.name, replay.result.gates, (long long)replay.result.ms);
        Game::pGame->SwitchToState(kGameStateMenu);
    }
    Menu::SetCurrent(std::make_unique<MenuMain>());
}
