// SPDX-License-Identifier: MIT
// The game's pointer and throttle maths, and its state table driven through
// a real world and real menus in a hidden GL context.
#include "gfx/GLError.h"
#include "audio/GameMusic.h"
#include "core/Game.h"
#include "sys/KeyCodes.h"
#include "core/GameEvent.h"
#include "core/RaceSession.h"
#include "race/Replay.h"
#include "text/Overlay.h"
#include "menus/Menu.h"
#include "menus/MenuGame.h"
#include "support/GameSuite.h"
#include "support/SyntheticEvents.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Universe.h"
#include "world/Throttle.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Checks the game in two layers. The GameMaths tests call free functions with plain numbers and
// need no window or world. The GameStates tests share one running game, send it synthetic events,
// tick it and read back its state, menu, world and throttle. Since state carries over from test to
// test, most of them begin with StartRace, and those that replace a probe, the clock or a setting
// put it back at the end.
TEST(GameMaths, PointerOffsetTurnsWithADeadZone)
{
    struct Case {
        const char* what;
        int x, y;
        float xTurn, yTurn;
    };
    // View 1000 x 800, sensitivity 1, dead zone 0.05: the half-width is 500.
    const Case cases[] = {
        {"centre", 500, 400, 0.0f, 0.0f},
        {"2% right of centre", 510, 400, 0.0f, 0.0f},
        {"10% right of centre", 550, 400, 0.1f, 0.0f},
        {"dead-zone edge is still dead", 525, 420, 0.0f, 0.0f},
        {"left edge, top edge", 0, 800, -1.0f, 1.0f},
        {"right edge, bottom edge", 1000, 0, 1.0f, -1.0f},
        {"outside the view is not clamped", 1500, -400, 2.0f, -2.0f},
    };
    for (const Case& c : cases) {
        // NaN compares unequal to everything, itself included, so an output the function forgot to
        // write fails the checks.
        float xTurn = NAN, yTurn = NAN;
        // Each axis is measured from the centre against its own half, 500 across and 400 up, with
        // y growing upward. So x = 550 gives 50 / 500 = 0.1, and y = 420 gives 20 / 400 = 0.05,
        // which is still dead. The dead zone is not subtracted outside it: 0.1 stays 0.1.
        GameTurnDemand(c.x, c.y, 1000, 800, 1.0, 0.05f, &xTurn, &yTurn);
        EXPECT_FLOAT_EQ(xTurn, c.xTurn) << c.what;
        EXPECT_FLOAT_EQ(yTurn, c.yTurn) << c.what;
    }
    float xTurn = NAN, yTurn = NAN;
    // Both axes are halfway to the edge (250 / 500 and 200 / 400), and 0.5 times 2.5 is 1.25.
    GameTurnDemand(750, 600, 1000, 800, 2.5, 0.0f, &xTurn, &yTurn);
    EXPECT_FLOAT_EQ(xTurn, 1.25f) << "scaled by the sensitivity";
    EXPECT_FLOAT_EQ(yTurn, 1.25f);
    // With a width and height of 0 the half sizes are 0 too, so a plain division would give
    // infinity or NaN.
    GameTurnDemand(10, 10, 0, 0, 1.0, 0.05f, &xTurn, &yTurn);
    EXPECT_EQ(xTurn, 0.0f) << "an empty view asks for no turn";
    EXPECT_EQ(yTurn, 0.0f);
}

TEST(GameMaths, ThrottleStepsStopAtZeroAndOne)
{
    struct Case {
        float v;
        bool fUp;
        float expected;
    };
    const Case cases[] = {
        {0.0f, true, 0.2f},  {0.8f, true, 1.0f},  {0.9f, true, 1.0f},  {1.0f, true, 1.0f},
        {1.0f, false, 0.8f}, {0.1f, false, 0.0f}, {0.0f, false, 0.0f},
    };
    // A step that would pass an end stops there: 0.9 up gives 1.0, not 1.1, and 0.1 down gives 0,
    // not -0.1.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GameThrottleStep(c.v, c.fUp), c.expected) << c.v << (c.fUp ? " up" : " down");
    // Five steps up from rest reach full throttle exactly.
    float v = 0.0f;
    for (int i = 0; i < 5; ++i)
        v = GameThrottleStep(v, true);
    // Compared exactly on purpose: 0.2 has no exact binary form, so repeated steps could stop a
    // hair short of 1.
    EXPECT_EQ(v, 1.0f);
}

TEST(GameMaths, RaceTimeIsTruncatedToWholeSeconds)
{
    EXPECT_EQ(GameRaceSeconds(59.9), 59);
    EXPECT_EQ(GameRaceSeconds(60.0), 60);
    EXPECT_EQ(GameRaceSeconds(0.999), 0);
    EXPECT_EQ(GameRaceSeconds(-0.5), 0);
    // Converting NaN, or a value too large for int, with a plain cast is undefined behaviour in
    // C++, so both need handling of their own: NaN gives 0 and a huge time is held at INT_MAX.
    EXPECT_EQ(GameRaceSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(GameRaceSeconds(1e12), INT_MAX);
}

namespace {

// Looks the camera up afresh on each call, because starting a race can replace the universe and
// its camera.
float TargetThrottle() { return Game::pGame->GetUniverse()->GetCamera()->GetTargetVPct(); }

// An empty menu slot gives false, since dynamic_cast of a null pointer is null.
template <class T> bool CurrentMenuIs() { return dynamic_cast<T*>(Menu::GetCurrent()) != nullptr; }

} // namespace

// One game for the whole suite, as in a run of the program.
class GameStates : public GameSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pharness = new GameHarness(640, 480);
        // The tests press literal w, s and p, so the keys are fixed here before the game starts
        // instead of relying on the settings' own values.
        GameSettings::SetUniCharParam(SettingKey::kKeyDefaultThrustUp, 'w');
        GameSettings::SetUniCharParam(SettingKey::kKeyDefaultThrustDown, 's');
        GameSettings::SetUniCharParam(SettingKey::kKeyDefaultPause, 'p');
        if (!s_pharness->StartGame())
            return;
        // Taken right after the start, because later tests change the state, the menu and the
        // throttle of this same game. If the start fails, the three flags stay false.
        s_fInitInMainMenu = Game::pGame->GetState() == kGameStateMenu && CurrentMenuIs<MenuMain>();
        s_fInitCockpitHidden = !Game::pGame->GetUniverse()->IsCockpitVisible();
        s_fInitThrottleZero = TargetThrottle() == 0.0f;
    }

    static void StartRace() { s_pharness->StartRace(); }

    static bool s_fInitInMainMenu;
    static bool s_fInitCockpitHidden;
    static bool s_fInitThrottleZero;
};

bool GameStates::s_fInitInMainMenu = false;
bool GameStates::s_fInitCockpitHidden = false;
bool GameStates::s_fInitThrottleZero = false;

TEST_F(GameStates, StartsInTheMainMenuWithTheWorldBehindIt)
{
    EXPECT_TRUE(s_fInitInMainMenu);
    EXPECT_TRUE(s_fInitCockpitHidden);
    EXPECT_TRUE(s_fInitThrottleZero);
    Game::pGame->Tick();
    Game::pGame->Render(640, 480);
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Runs before any other test starts a race: the first race of the run.
TEST_F(GameStates, TheFirstRaceShowsTheControlsCardUntilTheThrottleRises)
{
    StartRace();
    EXPECT_TRUE(Game::pGame->IsControlsCardShown());
    Game::pGame->Tick();
    Game::pGame->Render(640, 480);
    EXPECT_TRUE(Game::pGame->IsControlsCardShown()) << "resting at the start";
    // The key only raises the target throttle; the card is checked after the next tick.
    Send(MakeKeyPressEvent('w'));
    Game::pGame->Tick();
    EXPECT_FALSE(Game::pGame->IsControlsCardShown());

    // The pause screen lists the same controls under its items.
    Send(MakeKeyPressEvent('p'));
    Menu* pmenu = Menu::GetCurrent();
    ASSERT_NE(pmenu, nullptr);
    std::vector<std::string> lines;
    for (int i = 0; i < pmenu->GetItemCount(); ++i)
        lines.push_back(pmenu->GetItemOverlay(i)->GetString());
    const int first = MenuPaused::kFirstCardLine;
    // The w, s and p in these lines are the keys chosen in SetUpTestSuite, so changing them there
    // changes the expected text.
    EXPECT_EQ(lines[size_t(first)], "Steer: pointer, arrow keys or left stick");
    EXPECT_EQ(lines[size_t(first) + 1], "Throttle: w / s, mouse wheel, shoulder buttons");
    EXPECT_EQ(lines[size_t(first) + 2], "Pause: p or Start");
    // Covers four lines, from the one just above the card to the card's last: none may light up or
    // be clicked like a menu item.
    for (int i = first - 1; i < first + 3; ++i)
        EXPECT_FALSE(pmenu->DoesItemReactToMouse(i)) << i;
    // Resumes before the next start, because switching to racing from the paused state keeps the
    // old world.
    Send(MakeKeyPressEvent('p'));

    StartRace();
    EXPECT_FALSE(Game::pGame->IsControlsCardShown()) << "only the first race of a run";
}

TEST_F(GameStates, ARaceStartBuildsANewWorldAndAdvancesTheMusic)
{
    // Leaves any race first, since a switch to racing while already racing does nothing.
    Game::pGame->SwitchToState(kGameStateMenu);
    // Entering the menus does not pause the world, so it is paused by hand to mark it. The flag
    // tells the old world from the new one even if the new one were to land at the same address.
    Game::pGame->GetUniverse()->Pause();
    GameMusic::InitTracks();
    int trackBefore = GameMusic::itrackCurrent;
    Game::pGame->SwitchToState(kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    EXPECT_FALSE(Game::pGame->GetUniverse()->IsPaused()) << "a new world, not the paused one";
    // The remainder covers the wrap from the last track back to the first.
    EXPECT_EQ(GameMusic::itrackCurrent, (trackBefore + 1) % GameMusic::kTrackCount);

    // Asking again while racing changes nothing.
    Universe* puniverse = Game::pGame->GetUniverse();
    int track = GameMusic::itrackCurrent;
    Game::pGame->SwitchToState(kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetUniverse(), puniverse);
    EXPECT_EQ(GameMusic::itrackCurrent, track);
}

TEST_F(GameStates, ThrottleKeysAndWheelStepByAFifth)
{
    StartRace();
    Send(MakeKeyPressEvent('w'));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.2f);
    // With the throttle at 0.2, six more steps would ask for 1.4; it must stop at 1.
    for (int i = 0; i < 6; ++i)
        Send(MakeKeyPressEvent('w'));
    EXPECT_FLOAT_EQ(TargetThrottle(), 1.0f);
    Send(MakeScrollWheelEvent(0.0f, -1.0f));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.8f);
    Send(MakeKeyPressEvent('s'));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.6f);
    Send(MakeScrollWheelEvent(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.4f) << "no positive delta lowers";
    Send(MakeScrollWheelEvent(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.6f);
    Send(MakeKeyPressEvent('W'));
    Send(MakeKeyReleaseEvent('x'));
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.6f) << "Shift+W is another key";
}

namespace {
unsigned short s_keyHeld = 0;
// Zero stands for no key held, so the first test keeps a query for key 0 from matching it.
bool HoldsTheKey(unsigned short keyChar) { return keyChar != 0 && keyChar == s_keyHeld; }
uint64_t s_usNow = 0;
uint64_t SteppedClock() { return s_usNow; }
// Ticks the game through the given time in 50 ms steps.
void TickFor(double seconds)
{
    // The small margin absorbs rounding in the repeated additions of 0.05, so that 0.05 seconds
    // gives one tick and not two.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
        // The clock moves on before the tick, so that the tick sees the 50,000 microseconds as
        // elapsed.
        s_usNow += 50000;
        Game::pGame->Tick();
    }
}
} // namespace

// Held, the steering keys (the arrows by default) or a controller's d-pad
// turn the ship as hard as the pointer standing at the view's edge, once
// held a moment: pressed, they start gently and ramp up; released, the
// pointer steers.
TEST_F(GameStates, HeldSteeringKeysTurnLikeThePointerAtTheEdge)
{
    Game::SetKeyHeldProbe(HoldsTheKey);
    Game::SetClock(SteppedClock);
    StartRace();
    // The full turn at the view's edge: the offset there is 1, multiplied by the sensitivity.
    const float s = GameSettings::GetFloatParam(SettingKey::kMouseSensitivity);
    const struct {
        unsigned short key;
        float x, y;
    } cases[] = {
        {KeyCode::kLeftArrow, -s, 0},
        {KeyCode::kRightArrow, s, 0},
        {KeyCode::kUpArrow, 0, s},
        {KeyCode::kDownArrow, 0, -s},
        {'q', 0, 0},
    };
    for (const auto& c : cases) {
        s_keyHeld = 0;
        // The release has to last through a tick for the game to notice it; without this the next
        // key would carry on from the previous one's full ramp.
        TickFor(0.05); // released: the ramp starts again
        s_keyHeld = c.key;
        float x, y;
        Game::pGame->GetTurnDemand(640, 480, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x * Game::kSteerRampStart) << c.key << " just pressed";
        EXPECT_FLOAT_EQ(y, c.y * Game::kSteerRampStart) << c.key << " just pressed";
        // Halfway up the ramp the demand must lie strictly between the starting share and the full
        // turn. The q case is left out of that check because it steers nothing, and 0 is not
        // greater than 0.
        TickFor(Game::kSteerRampSeconds / 2);
        Game::pGame->GetTurnDemand(640, 480, &x, &y);
        if (c.x != 0.0f || c.y != 0.0f) {
            EXPECT_GT(std::fabs(x) + std::fabs(y), (std::fabs(c.x) + std::fabs(c.y)) * Game::kSteerRampStart) << c.key;
            EXPECT_LT(std::fabs(x) + std::fabs(y), std::fabs(c.x) + std::fabs(c.y)) << c.key << " halfway";
        }
        // The key has now been held for one and a half ramps, so this also shows that the demand
        // stops at the full turn.
        TickFor(Game::kSteerRampSeconds);
        Game::pGame->GetTurnDemand(640, 480, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << c.key << " held";
        EXPECT_FLOAT_EQ(y, c.y) << c.key << " held";
        float xEdge, yEdge;
        // Puts the pointer on the edge that matches the key, and in the middle of the other axis.
        // For the up arrow that is (320, 480), as y grows upward.
        GameTurnDemand(c.x > 0   ? 640
                       : c.x < 0 ? 0
                                 : 320,
                       c.y > 0   ? 480
                       : c.y < 0 ? 0
                                 : 240,
                       640, 480, s, GameSettings::GetFloatParam(SettingKey::kMouseDeadCenterPct), &xEdge, &yEdge);
        if (c.x != 0.0f || c.y != 0.0f) {
            EXPECT_FLOAT_EQ(x, xEdge) << "the pointer's own limit";
            EXPECT_FLOAT_EQ(y, yEdge);
        }
    }
    s_keyHeld = 0;
    // The probe belongs to the Game class and outlives this test; left in place, it would go on
    // answering for the keyboard in the tests that follow.
    Game::SetKeyHeldProbe(nullptr);

    // The d-pad steers the same way.
    TickFor(0.05);
    Game::SetPadHeldProbe([](int* px, int* py) {
        *px = -1;
        *py = 1;
    });
    TickFor(Game::kSteerRampSeconds + 0.05);
    float x, y;
    Game::pGame->GetTurnDemand(640, 480, &x, &y);
    // Left and up together each reach the full turn; a diagonal is not scaled down.
    EXPECT_FLOAT_EQ(x, -s);
    EXPECT_FLOAT_EQ(y, s);
    Game::SetPadHeldProbe(nullptr);
    Game::SetClock(nullptr);
}

// The pointer's turn reaches the world in the very tick after it moved, as
// that tick's recorded input; drawing only looks at the world.
TEST_F(GameStates, APointerMoveSteersTheNextTickAndDrawingLeavesTheWorldAlone)
{
    StartRace();
    const Camera* pship = Game::pGame->GetUniverse()->GetCamera();
    const float rateAtStart = pship->m_rotationRate;
    Send(MakePointerMoveEvent(640, 240)); // the right edge
    // Drawing comes between the event and the tick on purpose: if it applied the pointer, the
    // rotation rate would already have changed here.
    s_pharness->Render();
    EXPECT_EQ(pship->m_rotationRate, rateAtStart);
    Game::pGame->Tick();
    EXPECT_NE(pship->m_rotationRate, rateAtStart);
    const Replay& recording = Game::pGame->GetRaceSession()->GetRecording();
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(recording.runs.empty());
    // The pointer is at x = 640 of 640, an offset of 1, so the recorded turn equals the
    // sensitivity itself.
    EXPECT_FLOAT_EQ(recording.runs.back().tick.turnX, GameSettings::GetFloatParam(SettingKey::kMouseSensitivity));
}

TEST_F(GameStates, DefaultThrottleKeysArePlacesOnTheKeyboardUntilThePlayerPicksKeys)
{
    // On AZERTY the key where US keyboards have w types z, and w sits lower down.
    struct Case {
        int byPosition;
        unsigned short typed, usKey;
        float throttle;
    };
    const Case cases[] = {
        {1, 'z', 'w', 0.2f}, {1, 'w', 'z', 0.0f}, {1, 'w', 'w', 0.2f}, {1, 'Z', 'w', 0.0f},
        {0, 'z', 'w', 0.0f}, {0, 'w', 'z', 0.2f}, {0, 'w', 'w', 0.2f},
    };
    // With the setting at 1 the key's place decides: z typed on the US w key raises the throttle,
    // w typed on the US z key does not, and neither does a shifted Z. With 0 only the typed letter
    // counts.
    for (const Case& c : cases) {
        GameSettings::SetIntParam(SettingKey::kKeyThrustByPosition, c.byPosition);
        StartRace();
        Send(MakeKeyPressEvent(c.typed, c.usKey));
        EXPECT_FLOAT_EQ(TargetThrottle(), c.throttle)
            << "typed " << char(c.typed) << " on the US " << char(c.usKey) << " key, by position " << c.byPosition;
        // Back to the menus, so that the next case starts a new race with the throttle at 0
        // instead of staying in this one.
        Game::pGame->SwitchToState(kGameStateMenu);
    }
    // The setting is shared by the whole suite, so it must not stay at 0, the value of the last
    // case.
    GameSettings::SetIntParam(SettingKey::kKeyThrustByPosition, 1);
}

TEST_F(GameStates, ThePauseKeyPausesAndResumesTheSameWorld)
{
    StartRace();
    Universe* puniverse = Game::pGame->GetUniverse();
    Send(MakeKeyPressEvent('p'));
    EXPECT_EQ(Game::pGame->GetState(), kGameStatePaused);
    EXPECT_TRUE(CurrentMenuIs<MenuPaused>());
    EXPECT_TRUE(puniverse->IsPaused());

    // While paused, the throttle keys belong to the menu.
    float v = TargetThrottle();
    Send(MakeKeyPressEvent('w'));
    EXPECT_EQ(TargetThrottle(), v);
    Game::pGame->Render(640, 480);

    Send(MakeKeyPressEvent('p'));
    EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetUniverse(), puniverse);
    EXPECT_FALSE(puniverse->IsPaused());
    EXPECT_TRUE(CurrentMenuIs<MenuPaused>()) << "the pause menu stays in the slot";

    // Resuming through the state switch ("Continue Race") also keeps the world.
    Game::pGame->SwitchToState(kGameStatePaused);
    // The test pauses the world itself, so that finding it running afterwards shows that the
    // switch to racing resumed it.
    puniverse->Pause();
    Game::pGame->SwitchToState(kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetUniverse(), puniverse);
    EXPECT_FALSE(puniverse->IsPaused());
}

TEST_F(GameStates, AFinishedRaceShowsTheEndScreenOverThePausedWorld)
{
    StartRace();
    Universe* puniverse = Game::pGame->GetUniverse();
    // Race over is a state the game only passes through: the switch ends in the menu state, with
    // the end screen as the current menu.
    Game::pGame->SwitchToState(kGameStateRaceOver);
    EXPECT_EQ(Game::pGame->GetState(), kGameStateMenu);
    EXPECT_TRUE(CurrentMenuIs<MenuEndGame>());
    EXPECT_TRUE(puniverse->IsPaused());
    EXPECT_FALSE(puniverse->IsCockpitVisible());
    Game::pGame->Render(640, 480);

    // In the menus the pause key means nothing to the game.
    Send(MakeKeyPressEvent('p'));
    EXPECT_EQ(Game::pGame->GetState(), kGameStateMenu);
    EXPECT_TRUE(puniverse->IsPaused());

    // A finish reported outside a race changes nothing.
    Game::pGame->SwitchToState(kGameStateRaceOver);
    EXPECT_EQ(Game::pGame->GetState(), kGameStateMenu);
    EXPECT_EQ(Game::pGame->GetUniverse(), puniverse);
}

TEST_F(GameStates, EnteringTheMenusStopsTheThrottleAndHidesTheCockpit)
{
    StartRace();
    Send(MakeKeyPressEvent('w'));
    // The throttle is raised and the cockpit shown first; otherwise the checks would pass without
    // the switch doing anything.
    Game::pGame->GetUniverse()->SetCockpitVisible(true);
    Game::pGame->SwitchToState(kGameStateMenu);
    EXPECT_EQ(TargetThrottle(), 0.0f);
    EXPECT_FALSE(Game::pGame->GetUniverse()->IsCockpitVisible());
    EXPECT_FALSE(Game::pGame->GetUniverse()->IsPaused()) << "entering the menus does not pause";
}

TEST_F(GameStates, TickMeasuresSecondsBetweenFrames)
{
    s_pharness->UseFakeClock(0);
    // This tick only sets the starting time on the fake clock; the next one is the first whose
    // length means anything.
    Game::pGame->Tick();
    s_pharness->AdvanceClock(20000);
    Game::pGame->Tick();
    EXPECT_DOUBLE_EQ(Game::pGame->GetLastFrameTime(), 0.02);
    // A stalled frame counts as one long step, no longer.
    s_pharness->AdvanceClock(10000000);
    Game::pGame->Tick();
    EXPECT_DOUBLE_EQ(Game::pGame->GetLastFrameTime(), Replay::kMaxTickUs / 1e6);
    // The real clock again, for the tests that follow.
    Game::SetClock(nullptr);
    // Takes up the jump from fake to real time here, so that it does not fall into the first tick
    // of the next test.
    Game::pGame->Tick();
}

TEST_F(GameStates, EscOnThePauseScreenResumesAndThePauseKeyRunsNoItem)
{
    StartRace();
    Universe* puniverse = Game::pGame->GetUniverse();
    Send(MakeKeyPressEvent('p'));
    ASSERT_EQ(Game::pGame->GetState(), kGameStatePaused);
    Send(MakeKeyPressEvent(0x1B)); // Esc, though the pause key is p
    EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    EXPECT_FALSE(puniverse->IsPaused());

    // Opened by its key, the pause screen lights "Continue Race" at once.
    // With "Main Menu" lit, the pause key resumes and runs nothing.
    Send(MakeKeyPressEvent('p'));
    EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), 0);
    Send(MakeKeyPressEvent(0xF701));
    // The next press proves something only with the second item lit: if the pause key also ran
    // that item, the game would end in the menu state, not back in the race.
    ASSERT_EQ(Menu::GetCurrent()->GetHoverIndex(), 1);
    Send(MakeKeyPressEvent('p'));
    EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    EXPECT_EQ(Game::pGame->GetUniverse(), puniverse);

    // Return runs the lit item: "Main Menu".
    Send(MakeKeyPressEvent('p'));
    Send(MakeKeyPressEvent(0xF701));
    Send(MakeKeyPressEvent(0x0D));
    EXPECT_EQ(Game::pGame->GetState(), kGameStateMenu);
    EXPECT_TRUE(CurrentMenuIs<MenuMain>());
}
