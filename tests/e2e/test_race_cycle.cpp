// SPDX-License-Identifier: MIT
// The whole race cycle through the game object itself: start, pause and
// resume, abandon, finish by touching the eight gates in order, the ranking
// on disk, restart, the best-times screen and Quit.

#include "audio/GameMusic.h"
#include "core/Game.h"
#include "core/GameEvent.h"
#include "text/Overlay.h"
#include "text/StringTexture.h"
#include "menus/MenuGame.h"
#include "menus/MenuRecords.h"
#include "platform/InputEvent.h"
#include "sys/Host.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/GameSuite.h"
#include "support/SyntheticEvents.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"
#include "support/SettingsStoreForTests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::vector<int> RaceTimesOnDisk()
{
    SettingsStoreForTests::ReloadFromDisk();
    std::vector<int> times(5);
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times.data(), 5);
    return times;
}

bool IsMusicPlaying()
{
    const int i = GameMusic::itrackCurrent;
    return i >= 0 && i < GameMusic::kTrackCount && GameMusic::apMusic[i] && GameMusic::apMusic[i]->IsPlaying();
}

} // namespace

// One game for the whole suite, as in a run of the program; every test
// starts and ends on the main menu.
class RaceCycle : public GameSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pharness = new GameHarness(kWidth, kHeight);
        s_pharness->StartGame();
    }

    void SetUp() override
    {
        GameSuite::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Game::pGame->GetState(), kGameStateMenu);
        ASSERT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
        Frame();
    }

    static Game* game() { return Game::pGame; }
    static Universe* world() { return Game::pGame->GetUniverse(); }

    static void Frame() { s_pharness->Render(); }

    // Clicks the centre of the current menu's item, then draws a frame.
    static void Click(int iItem)
    {
        Menu* pmenu = Menu::GetCurrent();
        ASSERT_NE(pmenu, nullptr);
        int x, y, w, h;
        pmenu->GetItemOverlay(iItem)->GetDimensions(&x, &y, &w, &h);
        ASSERT_GT(w, 0) << "item " << iItem << " has not been drawn";
        Send(MakePointerMoveEvent(x + w / 2, kHeight - (y + h / 2)));
        Send(MakeButtonReleaseEvent(x + w / 2, kHeight - (y + h / 2)));
        Frame();
    }

    static void PressKey(unsigned short ch)
    {
        Send(MakeKeyPressEvent(ch));
        Frame();
    }

    // The texts of the first cFirst items (all when cFirst < 0).
    static std::vector<std::string> ItemTexts(int cFirst = -1)
    {
        std::vector<std::string> texts;
        Menu* pmenu = Menu::GetCurrent();
        for (int i = 0; pmenu && i < pmenu->GetItemCount() && (cFirst < 0 || i < cFirst); ++i)
            texts.push_back(pmenu->GetItemOverlay(i)->GetString());
        return texts;
    }

    // Flies through the gates by putting the ship on each active gate in
    // turn; each step takes the given time.
    static void TouchGates(int cGates, double secondsEach)
    {
        for (int i = 0; i < cGates; ++i) {
            Universe* puniverse = world();
            ASSERT_EQ(puniverse->GetWaypointIndex(), i);
            puniverse->GetCamera()->SetPos(puniverse->GetWaypointPos(i));
            puniverse->Tick(secondsEach);
            Frame();
        }
    }

    static void StartRace()
    {
        Click(0);
        ASSERT_EQ(game()->GetState(), kGameStateRacing);
        ASSERT_EQ(Menu::GetCurrent(), nullptr);
    }
};

TEST_F(RaceCycle, StartPauseContinueAndAbandon)
{
    StartRace();
    EXPECT_TRUE(world()->IsCockpitVisible());
    EXPECT_FALSE(world()->IsPaused());
    world()->Tick(1.5);
    Frame();

    PressKey(0x1B);
    EXPECT_EQ(game()->GetState(), kGameStatePaused);
    EXPECT_NE(dynamic_cast<MenuPaused*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemTexts(2), (std::vector<std::string>{"Continue Race", "Main Menu"}));
    const double timeAtPause = world()->GetTimeElapsed();
    world()->Tick(2.0);
    game()->Tick();
    Frame();
    EXPECT_EQ(world()->GetTimeElapsed(), timeAtPause) << "the clock runs while paused";

    Universe* puniverse = world();
    Click(0); // Continue Race
    EXPECT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_EQ(Menu::GetCurrent(), nullptr);
    EXPECT_EQ(world(), puniverse) << "Continue Race must resume the same race";
    world()->Tick(1.0);
    EXPECT_DOUBLE_EQ(world()->GetTimeElapsed(), timeAtPause + 1.0);

    // The pause key resumes too, leaving the pause menu in the slot unseen.
    PressKey(0x1B);
    PressKey(0x1B);
    EXPECT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_FALSE(world()->IsPaused());

    PressKey(0x1B);
    Click(1); // Main Menu
    EXPECT_EQ(game()->GetState(), kGameStateMenu);
    EXPECT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
    EXPECT_FALSE(world()->IsCockpitVisible());
    EXPECT_FALSE(IsMusicPlaying());
    // Abandoning records nothing.
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(RaceCycle, FinishingRanksTheTimeOnDiskThenRestartAndReturn)
{
    const int stored[5] = {80, 100, 0, 0, 0};
    GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, stored, 5);

    StartRace();
    // A gate out of turn counts for nothing.
    world()->GetCamera()->SetPos(world()->GetWaypointPos(7));
    world()->Tick(0.0);
    EXPECT_EQ(world()->GetWaypointIndex(), 0);

    // Seven steps of 12.5 s reach the last gate: the race took 87.5 s, shown as 1:27.
    TouchGates(8, 12.5);
    EXPECT_EQ(game()->GetState(), kGameStateMenu);
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemTexts(5), (std::vector<std::string>{"Total Time: 1:27", "Your time is ranked: SECOND", "",
                                                      "Restart Race", "Main Menu"}));
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{80, 87, 100, 0, 0}));
    EXPECT_TRUE(world()->IsPaused());
    EXPECT_FALSE(world()->IsCockpitVisible());
    EXPECT_FALSE(IsMusicPlaying());

    const int trackBefore = GameMusic::itrackCurrent;
    Click(3); // Restart Race: a new race with the next track
    EXPECT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_EQ(Menu::GetCurrent(), nullptr);
    EXPECT_EQ(world()->GetTimeElapsed(), 0.0);
    EXPECT_EQ(world()->GetWaypointIndex(), 0);
    EXPECT_TRUE(world()->IsCockpitVisible());
    EXPECT_EQ(GameMusic::itrackCurrent, (trackBefore + 1) % GameMusic::kTrackCount);

    TouchGates(8, 5.0);
    EXPECT_EQ(ItemTexts()[0], "Total Time: 0:35");
    EXPECT_EQ(ItemTexts()[1], "Your time is ranked: FIRST");
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{35, 80, 87, 100, 0}));

    Click(4); // Main Menu
    EXPECT_EQ(game()->GetState(), kGameStateMenu);
    EXPECT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
}

// Two races on one field: the second is compared gate by gate with the
// first, in the cockpit and on the end-of-race screen, and becomes the record.
TEST_F(RaceCycle, RacingAFieldAgainComparesWithTheBestThere)
{
    const std::vector<int> timesBefore = RaceTimesOnDisk();
    StartRace();
    const uint32_t seed = game()->GetRaceSeed();
    TouchGates(8, 12.5);
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemTexts()[5], "Race This Field Again");
    EXPECT_EQ(ItemTexts()[6], "Exact Time: 1:27.50");
    EXPECT_EQ(ItemTexts()[7], "Field: " + FieldCodeForDisplay(seed));
    const MenuEndGame* pend = dynamic_cast<MenuEndGame*>(Menu::GetCurrent());
    ASSERT_NE(pend->GetSplitOverlay(2), nullptr);
    EXPECT_STREQ(pend->GetSplitOverlay(2)->GetString(), "Gate 2   0:12.50");
    std::vector<float> course;
    for (int i = 0; i < Universe::kWaypointCount; ++i)
        course.push_back(world()->GetWaypointPos(i).x + 2 * world()->GetWaypointPos(i).y);

    Click(5); // Race This Field Again
    ASSERT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_EQ(game()->GetRaceSeed(), seed);
    for (int i = 0; i < Universe::kWaypointCount; ++i)
        EXPECT_EQ(world()->GetWaypointPos(i).x + 2 * world()->GetWaypointPos(i).y, course[size_t(i)]) << i;
    TQ3Vector3D ghost;
    EXPECT_TRUE(world()->GetGhostPosition(&ghost)) << "the first run's ghost flies";

    // Ten seconds a gate this time: 2.5 s ahead at gate 2, shown in green
    // for a few seconds.
    for (int i = 0; i < Universe::kWaypointCount; ++i) {
        world()->GetCamera()->SetPos(world()->GetWaypointPos(i));
        world()->Tick(0.0);
        Frame();
        if (i == 1) {
            ASSERT_TRUE(world()->GetCockpit().IsSplitShown());
            EXPECT_STREQ(world()->GetCockpit().GetSplitOverlay()->GetString(), "Gate 2  0:10.00  best -2.50");
            EXPECT_EQ(world()->GetCockpit().GetSplitOverlay()->GetTexture()->textColor().g, 1.0f);
            world()->Tick(Cockpit::kSplitShowSeconds);
            EXPECT_FALSE(world()->GetCockpit().IsSplitShown());
            world()->Tick(10.0 - Cockpit::kSplitShowSeconds);
        } else if (i < Universe::kWaypointCount - 1) {
            world()->Tick(10.0);
        }
    }
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemTexts()[6], "Exact Time: 1:10.00   -17.50   New best on this field!");
    pend = dynamic_cast<MenuEndGame*>(Menu::GetCurrent());
    EXPECT_STREQ(pend->GetSplitOverlay(3)->GetString(), "Gate 3   0:20.00   -5.00");

    // A slower third run is compared with the new best and changes nothing.
    Click(5);
    TouchGates(8, 11.0);
    EXPECT_EQ(ItemTexts()[6], "Exact Time: 1:17.00   +7.00");
    Click(4);
    // The classic table is another test's business.
    GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, timesBefore.data(), 5);
}

TEST_F(RaceCycle, BestTimesListAndBackToMain)
{
    Click(1);
    ASSERT_NE(dynamic_cast<MenuFastestTimes*>(Menu::GetCurrent()), nullptr);
    const std::vector<std::string> texts = ItemTexts();
    EXPECT_EQ(texts[0], "#1:  0:35");
    EXPECT_EQ(texts[3], "#4:  1:40");
    Click(7);
    EXPECT_EQ(game()->GetState(), kGameStateMenu);
    EXPECT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
}

TEST_F(RaceCycle, RetryRestartsTheSameFieldAtOnceAndCountsTheAttempt)
{
    StartRace();
    const uint32_t seed = game()->GetRaceSeed();
    auto attempts = [seed] {
        FieldRecord record;
        return RecordStore().Load(seed, FieldSettingsFromStore(), &record) ? record.attempts : -1;
    };
    EXPECT_EQ(attempts(), 1);
    EXPECT_TRUE(game()->IsStartCardShown());
    world()->Tick(Game::kStartCardSeconds + 1.0);
    game()->Tick();
    Frame();
    EXPECT_FALSE(game()->IsStartCardShown());

    // While racing, from the pause screen, and with a controller's Back.
    const struct {
        const char* how;
        bool fPauseFirst;
        bool fPad;
    } cases[] = {{"racing", false, false}, {"paused", true, false}, {"controller", false, true}};
    int expected = 1;
    for (const auto& c : cases) {
        world()->Tick(2.0);
        if (c.fPauseFirst)
            PressKey(0x1B);
        if (c.fPad)
            Send(InputEvent::PadButtonPress(PadButton::kBack));
        else
            PressKey('r');
        Frame();
        EXPECT_EQ(game()->GetState(), kGameStateRacing) << c.how;
        EXPECT_EQ(Menu::GetCurrent(), nullptr) << c.how;
        EXPECT_EQ(game()->GetRaceSeed(), seed) << c.how;
        EXPECT_EQ(world()->GetTimeElapsed(), 0.0) << c.how;
        EXPECT_FALSE(world()->IsPaused()) << c.how;
        EXPECT_TRUE(game()->IsStartCardShown()) << c.how;
        EXPECT_EQ(attempts(), ++expected) << c.how;
    }
    PressKey(0x1B);
    Click(1); // Main Menu
    ASSERT_EQ(game()->GetState(), kGameStateMenu);
}

TEST_F(RaceCycle, RecordsScreenListsTheFieldsRacedAndRacesOne)
{
    // Two fields raced, the second most recently.
    const uint32_t aseed[2] = {0x5EED0001u, 0x5EED0002u};
    for (uint32_t seed : aseed) {
        game()->RaceField(seed);
        Menu::ClearCurrent();
        PressKey(0x1B);
        Click(1); // Main Menu
    }
    Click(5);
    auto* precords = dynamic_cast<MenuRecords*>(Menu::GetCurrent());
    ASSERT_NE(precords, nullptr);
    ASSERT_GE(precords->GetRecordCount(), 2);
    const std::vector<std::string> texts = ItemTexts();
    EXPECT_EQ(texts[MenuRecords::kiFirstRow].rfind(FieldCodeForDisplay(aseed[1]), 0), 0u) << texts[1];
    EXPECT_EQ(texts[MenuRecords::kiFirstRow + 1].rfind(FieldCodeForDisplay(aseed[0]), 0), 0u) << texts[2];
    EXPECT_NE(texts[MenuRecords::kiFirstRow].find("not finished"), std::string::npos);
    EXPECT_NE(texts[MenuRecords::kiFirstRow].find("1 raced, 0 finished"), std::string::npos);

    Click(MenuRecords::kiFirstRow + 1);
    EXPECT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_EQ(Menu::GetCurrent(), nullptr);
    EXPECT_EQ(game()->GetRaceSeed(), aseed[0]);
    PressKey(0x1B);
    Click(1); // Main Menu
    Click(5);
    Click(MenuRecords::kiBack);
    EXPECT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
}

TEST_F(RaceCycle, QuitAsksTheHostToEndTheLoop)
{
    ClearQuitRequest();
    Click(MenuMain::kQuit);
    EXPECT_TRUE(IsQuitRequested());
    ClearQuitRequest();
}

// From the pause screen, a leg of the same field: the ship starts on the
// gate before, the earlier gates touched; the run is timed but never
// ranked or recorded, and says so; `r` practises the same leg again.
TEST_F(RaceCycle, PractiseFromAGateStartsThereAndRecordsNothing)
{
    StartRace();
    const uint32_t seed = game()->GetRaceSeed();
    TouchGates(2, 4.0);
    auto finishes = [seed] {
        FieldRecord record;
        return RecordStore().Load(seed, FieldSettingsFromStore(), &record) ? record.finishes : -1;
    };
    const std::vector<int> timesBefore = RaceTimesOnDisk();
    PressKey(0x1B);
    const auto* ppaused = dynamic_cast<MenuPaused*>(Menu::GetCurrent());
    ASSERT_NE(ppaused, nullptr);
    // The leg being flown: gate 3 is next.
    EXPECT_EQ(ppaused->GetPracticeGate(), 3);
    EXPECT_EQ(ItemTexts()[MenuPaused::kPractiseFromGate], "Practise From Gate 3");
    Click(MenuPaused::kPractiseFromGate);

    ASSERT_EQ(game()->GetState(), kGameStateRacing);
    EXPECT_EQ(game()->GetRaceSeed(), seed);
    EXPECT_EQ(game()->GetPracticeGate(), 3);
    EXPECT_EQ(game()->GetRaceSession(), nullptr);
    EXPECT_EQ(world()->GetTimeElapsed(), 0.0);
    EXPECT_EQ(world()->CountGatesTouched(), 2);
    EXPECT_EQ(world()->GetWaypointIndex(), 2);
    EXPECT_NEAR(world()->GetCamera()->m_pos.x, world()->GetWaypointPos(1).x, 1e-4f);
    EXPECT_NEAR(world()->GetCamera()->m_pos.y, world()->GetWaypointPos(1).y, 1e-4f);
    EXPECT_NEAR(world()->GetCamera()->m_pos.z, world()->GetWaypointPos(1).z, 1e-4f);

    // `r` practises the same leg again.
    world()->Tick(3.0);
    PressKey('r');
    EXPECT_EQ(world()->GetTimeElapsed(), 0.0);
    EXPECT_EQ(game()->GetPracticeGate(), 3);
    EXPECT_EQ(world()->CountGatesTouched(), 2);

    for (int i = 2; i < 8; ++i) {
        world()->GetCamera()->SetPos(world()->GetWaypointPos(i));
        world()->Tick(3.0);
        Frame();
    }
    ASSERT_EQ(game()->GetState(), kGameStateMenu);
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemTexts()[MenuEndGame::kRank], "Practice run: not recorded");
    EXPECT_EQ(RaceTimesOnDisk(), timesBefore);
    EXPECT_EQ(finishes(), 0);
    Click(MenuEndGame::kMainMenu);
    ASSERT_EQ(game()->GetState(), kGameStateMenu);
}
