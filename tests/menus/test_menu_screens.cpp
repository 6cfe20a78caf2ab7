// SPDX-License-Identifier: MIT
// The screens: ranking and listing of the best times, the settings cycles,
// key capture, which lines react, and the layouts of the main and credits
// screens. Actions that change the game's state are covered with a real
// game in the race-cycle test.

#include "support/RenderTestSupport.h"

#include "MenuTestSupport.h"

#include "audio/GameSound.h"
#include "core/Game.h"
#include "text/Overlay.h"
#include "text/StringTexture.h"
#include "menus/ControlsCard.h"
#include "menus/MenuGame.h"
#include "menus/ParText.h"
#include "menus/StatusBadge.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuDailyBoard.h"
#include "menus/MenuOnline.h"
#include "menus/MenuRecords.h"
#include "sys/Utf8.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"
#include "sys/KeyCodes.h"
#include "race/FieldCode.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/Localization.h"
#include "world/GateMarker.h"
#include "world/Cockpit.h"
#include "world/Universe.h"
#include "race/RaceTime.h"
#include "support/SettingsStoreForTests.h"

#include <cstdlib>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <type_traits>

using MenuScreens = MenuTest;

namespace {

// Builds the set 0 to cItems - 1 for screens on which every line reacts; a count of 0 gives an
// empty set. Because callers pass a screen's own kcItems, a line added to such a screen is
// expected to react without any change here.
std::set<int> AllItems(int cItems)
{
    std::set<int> items;
    for (int i = 0; i < cItems; ++i)
        items.insert(i);
    return items;
}

} // namespace

// Each row goes through the real path: the stored table is written, the end screen is built and
// drawn once, and the table is read back from disk. No click or key comes in between, so a screen
// that saved the new time only when left would fail.
TEST_F(MenuScreens, EndOfRaceRanksTheTimeAndStoresTheTableAtOnce)
{
    struct Case {
        // The table as it stands before the race, fastest first in a sound table, where 0 marks an
        // empty place. It may be shorter or longer than five entries or hold impossible values,
        // and the result must still come out as five.
        std::vector<int> stored;
        int seconds;
        std::vector<int> after;
        const char* totalLine;
        // Empty when the time misses the table. The line itself remains on the screen as a blank
        // item, so the indexes of the items below it do not shift.
        const char* rankLine;
    };
    // A new time goes behind an equal one: 100 into {90, 100, 110, 0, 0} is ranked THIRD, 110
    // moves to fourth place and one empty place drops off. In the damaged table 2147483647 and -5
    // fall out, leaving 95, 120 and 300, so 100 lands second. Minutes are not split into hours:
    // 3725 seconds read as 62:05.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 95, {95, 0, 0, 0, 0}, "Total Time: 1:35", "Your time is ranked: FIRST"},
        {{}, 59, {59, 0, 0, 0, 0}, "Total Time: 0:59", "Your time is ranked: FIRST"},
        {{90, 100, 110, 0, 0}, 100, {90, 100, 100, 110, 0}, "Total Time: 1:40", "Your time is ranked: THIRD"},
        {{90, 0, 0, 0, 0}, 3725, {90, 3725, 0, 0, 0}, "Total Time: 62:05", "Your time is ranked: SECOND"},
        {{10, 20, 30, 40, 50}, 5, {5, 10, 20, 30, 40}, "Total Time: 0:05", "Your time is ranked: FIRST"},
        {{10, 20, 30, 40, 50}, 35, {10, 20, 30, 35, 40}, "Total Time: 0:35", "Your time is ranked: FOURTH"},
        {{10, 20, 30, 40, 50}, 49, {10, 20, 30, 40, 49}, "Total Time: 0:49", "Your time is ranked: FIFTH"},
        // Equal to or slower than the fifth: no line, nothing changes.
        {{10, 20, 30, 40, 50}, 50, {10, 20, 30, 40, 50}, "Total Time: 0:50", ""},
        {{10, 20, 30, 40, 50}, 600, {10, 20, 30, 40, 50}, "Total Time: 10:00", ""},
        // A table written longer by hand: only the first five take part.
        {{10, 20, 30, 40, 50, 60}, 45, {10, 20, 30, 40, 45}, "Total Time: 0:45", "Your time is ranked: FIFTH"},
        // Damaged tables: impossible times are empty places, the rest ranked in order.
        {{2147483647, 300, -5, 95, 120},
         100,
         {95, 100, 120, 300, 0},
         "Total Time: 1:40",
         "Your time is ranked: SECOND"},
        {{-1, -1, -1, -1, -1}, 70, {70, 0, 0, 0, 0}, "Total Time: 1:10", "Your time is ranked: FIRST"},
    };
    for (const Case& c : cases) {
        StoreRaceTimes(c.stored);
        Show(std::make_unique<MenuEndGame>(c.seconds));
        // Reading from disk rather than from the settings in memory proves that the table was
        // saved, not merely changed.
        EXPECT_EQ(RaceTimesOnDisk(), c.after) << c.seconds;
        EXPECT_EQ(ItemTexts().size(), 12u);
        // Five leading lines are compared and the count of twelve pins the rest, so a new line
        // further down fails on the count and not on a text.
        EXPECT_EQ(ItemTexts(5), (std::vector<std::string>{c.totalLine, c.rankLine, "", "Restart Race", "Main Menu"}))
            << c.seconds;
    }
}

// Follows one table through the best-times screen: listing a sound table, listing damaged ones,
// asking before clearing, clearing, and ranking a new time afterwards. The steps build on what the
// step before left on disk, so their order matters.
TEST_F(MenuScreens, FastestTimesListsStoredTimesAndClears)
{
    StoreRaceTimes({95, 120, 0, 0, 0});
    Show(std::make_unique<MenuFastestTimes>());
    // Five places come first, then a blank line and the two actions. An empty place shows as an
    // empty text, which keeps the actions at fixed indexes however many times are stored.
    EXPECT_EQ(ItemTexts(),
              (std::vector<std::string>{"#1:  1:35", "#2:  2:00", "", "", "", "", "Clear Fastest Times", "Main Menu"}));

    // Tables written by hand or damaged: impossible times are not listed, the rest in order.
    struct {
        // The limits of a possible time lie in these rows: 359999 seconds is still listed, as
        // 5999:59, while 360000 is not, and neither is 0 or anything negative. With no usable time
        // left, the third line carries the message instead.
        std::vector<int> stored;
        std::vector<std::string> lines;
    } damaged[] = {
        {{61, -4, 0, 3600, 0}, {"#1:  1:01", "#2:  60:00", "", "", ""}},
        {{2147483647, 300, -2147483647 - 1, 95, 0}, {"#1:  1:35", "#2:  5:00", "", "", ""}},
        {{400, 300, 200, 100, 359999}, {"#1:  1:40", "#2:  3:20", "#3:  5:00", "#4:  6:40", "#5:  5999:59"}},
        {{-3, 360000}, {"", "", "(No race times recorded yet)", "", ""}},
    };
    // The last table of this loop, {-3, 360000}, stays on disk and is what the checks after the
    // loop expect to find, so a new row belongs before it.
    for (const auto& c : damaged) {
        StoreRaceTimes(c.stored);
        Show(std::make_unique<MenuFastestTimes>());
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.end(), {"", "Clear Fastest Times", "Main Menu"});
        EXPECT_EQ(ItemTexts(), expected);
    }
    // Two values were stored, and five come back, filled up with zeros. The impossible ones are
    // still there, so dropping them is done for display alone.
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{-3, 360000, 0, 0, 0})) << "listing never rewrites the table";

    // Clearing asks first; the second press clears.
    const int cClick = Menu::CountClickSounds();
    Click(MenuFastestTimes::kClearTimes);
    EXPECT_EQ(ItemText(MenuFastestTimes::kClearTimes), "Press again to clear");
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{-3, 360000, 0, 0, 0})) << "one press clears nothing";
    // Building the screen anew stands for leaving and returning. The pending question lives in the
    // screen, not in the settings, so the next press on the new screen asks again instead of
    // clearing.
    Show(std::make_unique<MenuFastestTimes>());
    EXPECT_EQ(ItemText(MenuFastestTimes::kClearTimes), "Clear Fastest Times")
        << "leaving the screen forgets the question";
    Click(MenuFastestTimes::kClearTimes);
    Click(MenuFastestTimes::kClearTimes);
    // Three presses, three sounds: the question on the first screen, the question on the second
    // and the clearing itself. A press that merely asks counts as a taken click.
    EXPECT_EQ(Menu::CountClickSounds() - cClick, 3);
    // Tested by class, so it holds whether clearing keeps the screen or replaces it with a fresh
    // one. Either way the player must still be looking at the list.
    ASSERT_NE(dynamic_cast<MenuFastestTimes*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(RaceTimesOnDisk(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"", "", "(No race times recorded yet)", "", "", "",
                                                     "Clear Fastest Times", "Main Menu"}));
    // The lines that do not react take no click and play nothing.
    const int cClickCleared = Menu::CountClickSounds();
    // One line of each silent kind: an empty place, the place that now carries the message, and
    // the blank line above the actions.
    for (int i : {0, 2, 5}) {
        Click(i);
        EXPECT_EQ(Menu::CountClickSounds() - cClickCleared, 0) << i;
    }

    // After clearing, the first time to arrive must rank FIRST, which shows that the cleared table
    // reads as empty to the end screen as well.
    Show(std::make_unique<MenuEndGame>(200));
    EXPECT_EQ(ItemText(MenuEndGame::kRank), "Your time is ranked: FIRST");
}

// Moves the pointer over every item of every walked screen and compares three signs of a reaction
// with one expected set: the item's own answer, the hover sound and the colour. They have to
// agree, since a line that lights up without taking clicks would mislead the player.
TEST_F(MenuScreens, OnlyTheActionsLightUp)
{
    // Each screen the walk finds needs its line here.
    const std::map<std::string, std::set<int>> reacting = {
        {"MenuMain", AllItems(MenuMain::kcItems)},
        {"MenuPaused",
         {MenuPaused::kContinueRace, MenuPaused::kMainMenu, MenuPaused::kRaceFieldAgain,
          MenuPaused::kPractiseFromGate}},
        {"MenuEndGame",
         {MenuEndGame::kRestartRace, MenuEndGame::kMainMenu, MenuEndGame::kRaceFieldAgain, MenuEndGame::kRetryField}},
        {"MenuFastestTimes", {MenuFastestTimes::kClearTimes, MenuFastestTimes::kMainMenu}},
        {"MenuOptions", AllItems(MenuOptions::kcItems)},
        {"MenuGraphics", AllItems(MenuGraphics::kcItems)},
        {"MenuSound", AllItems(MenuSound::kcItems)},
        {"MenuKeyboard", AllItems(MenuKeyboard::kcItems)},
        {"MenuCredits", {MenuCredits::kBack}},
        {"MenuDailyBoard", {MenuDailyBoard::kRaceDaily, MenuDailyBoard::kBack}},
        {"MenuOnline",
         {MenuOnline::kAddress, MenuOnline::kName, MenuOnline::kSendRuns, MenuOnline::kJoin, MenuOnline::kBack}},
        {"MenuRecords", {MenuRecords::kiBack}}, // and a row per field the walk raced, below
        {"MenuHelp", {MenuHelp::kNextPage, MenuHelp::kBack}},
    };
    // The same vector goes to WalkScreens and to Reach, because a WalkedScreen names its root by
    // its index in it.
    const std::vector<ScreenRoot> roots = GameScreens();
    for (const WalkedScreen& screen : WalkScreens(roots)) {
        const auto it = reacting.find(screen.klass);
        // A class with no line is reported and skipped rather than ending the test, so one new
        // screen does not hide what is wrong on the others.
        if (it == reacting.end()) {
            ADD_FAILURE() << "no line for " << screen.klass;
            continue;
        }
        // The walk leaves some other screen current. Reach rebuilds this one by its recorded
        // clicks, and the pointer moves below act on whatever menu is current.
        Menu* pmenu = Reach(screen, roots);
        std::set<int> expected = it->second;
        // What reacts on the records screen depends on the races the walk started. With two
        // records, for example, the two rows from kiFirstRow and the practise line join the way
        // back. The assertion comes first because the row arithmetic holds only while the records
        // fit on one page.
        if (const MenuRecords* precords = dynamic_cast<MenuRecords*>(pmenu)) {
            ASSERT_LE(precords->GetRecordCount(), MenuRecords::kRowsPerPage);
            for (int iRow = 0; iRow < precords->GetRecordCount(); ++iRow)
                expected.insert(MenuRecords::kiFirstRow + iRow);
            if (precords->GetRecordCount() > 0)
                expected.insert(MenuRecords::kiPractise);
        }
        // Going from item to item makes each move a change of highlight, so a reacting item owes
        // exactly one sound and a silent one none. The frame comes before the colour is read, and
        // a red part of 1 means lit, as against 0.7 for a grey line.
        for (int i = 0; i < pmenu->GetItemCount(); ++i) {
            const int cHover = Menu::CountHoverSounds();
            MoveOnto(i);
            const bool fReacts = expected.count(i) == 1;
            EXPECT_EQ(pmenu->DoesItemReactToMouse(i), fReacts) << screen.what << " item " << i;
            EXPECT_EQ(Menu::CountHoverSounds() - cHover, fReacts ? 1 : 0) << screen.what << " item " << i;
            Frame();
            const RGBAColor text = pmenu->GetItemOverlay(i)->GetTexture()->textColor();
            EXPECT_EQ(text.r == 1.0f, fReacts) << screen.what << " item " << i;
        }
    }
}

// Each row clicks one settings item repeatedly and checks what is stored and
// shown after each click, starting from the stored value given.
TEST_F(MenuScreens, SettingsCyclesStoreAndShowEachLevel)
{
    // What one click must leave behind: the number in the settings and the word after the label.
    // Checking both catches a level whose text and value have come apart.
    struct Level {
        float stored;
        const char* shown;
    };
    struct Case {
        bool fSound; // else graphics
        int iItem;
        const char* key;
        bool fInt;
        float start; // < -100: the registered default
        const char* shownFirst;
        std::vector<Level> clicks;
    };
    const char* const view = "View Distance:  ";
    const char* const detail = "Asteroid Detail:  ";
    const char* const music = "Music Volume:  ";
    // A stored value between two levels shows as the nearest level at or below it, and one under
    // the lowest shows as the lowest. View distance has 40, 50 and 65, so 57.5 reads NORMAL and
    // the next click stores 65, while 300 reads HIGH and wraps to 40. Asteroid detail 3 reads LOW,
    // and a click gives 7, not 5. Music volume 0.99 is still MEDIUM.
    const Case cases[] = {
        {false,
         MenuGraphics::kViewDistance,
         SettingKey::kFogEndHigh,
         false,
         -1000,
         "NORMAL",
         {{65, "HIGH"}, {40, "LOW"}, {50, "NORMAL"}}},
        {false, MenuGraphics::kViewDistance, SettingKey::kFogEndHigh, false, 57.5f, "NORMAL", {{65, "HIGH"}}},
        {false, MenuGraphics::kViewDistance, SettingKey::kFogEndHigh, false, 49.9f, "LOW", {{50, "NORMAL"}}},
        {false, MenuGraphics::kViewDistance, SettingKey::kFogEndHigh, false, 300, "HIGH", {{40, "LOW"}}},
        {false,
         MenuGraphics::kAsteroidDetail,
         SettingKey::kAsteroidsSmoothness,
         true,
         -1000,
         "NORMAL",
         {{9, "HIGH"}, {5, "LOW"}, {7, "NORMAL"}}},
        {false, MenuGraphics::kAsteroidDetail, SettingKey::kAsteroidsSmoothness, true, 8, "NORMAL", {{9, "HIGH"}}},
        {false, MenuGraphics::kAsteroidDetail, SettingKey::kAsteroidsSmoothness, true, 3, "LOW", {{7, "NORMAL"}}},
        {false, MenuGraphics::kAsteroidDetail, SettingKey::kAsteroidsSmoothness, true, 6, "LOW", {{7, "NORMAL"}}},
        // The ghost of the best run, of the par run, the board's first, the run above yours, or none.
        {false,
         MenuGraphics::kGhost,
         SettingKey::kGhost,
         true,
         -1000,
         "BEST",
         {{2, "PAR"}, {3, "WORLD"}, {4, "NEXT"}, {0, "OFF"}, {1, "BEST"}}},
        {false, MenuGraphics::kGhost, SettingKey::kGhost, true, 7, "NEXT", {{0, "OFF"}}},
        // A new player's ship is lit; a stored OFF stays.
        {false, MenuGraphics::kShipLight, SettingKey::kShipLight, true, -1000, "ON", {{0, "OFF"}, {1, "ON"}}},
        {false, MenuGraphics::kShipLight, SettingKey::kShipLight, true, 0, "OFF", {{1, "ON"}}},
        {false, MenuGraphics::kRacingLine, SettingKey::kRacingLine, true, -1000, "ON", {{0, "OFF"}, {1, "ON"}}},
        {false, MenuGraphics::kSpeedEffects, SettingKey::kSpeedEffects, true, -1000, "ON", {{0, "OFF"}, {1, "ON"}}},
        {false, MenuGraphics::kShipLight, SettingKey::kShipLight, true, 3, "ON", {{0, "OFF"}}},
        {false,
         MenuGraphics::kRenderScale,
         SettingKey::kRenderScale,
         true,
         -1000,
         "AUTO",
         {{1, "100 %"}, {2, "75 %"}, {3, "50 %"}, {0, "AUTO"}}},
        {true,
         MenuSound::kMusicVolume,
         SettingKey::kMusicVolume,
         false,
         -1000,
         "MEDIUM",
         {{1.0f, "LOUD"}, {0, "OFF"}, {0.2f, "SOFT"}, {0.5f, "MEDIUM"}}},
        {true, MenuSound::kMusicVolume, SettingKey::kMusicVolume, false, 0.3f, "SOFT", {{0.5f, "MEDIUM"}}},
        {true, MenuSound::kMusicVolume, SettingKey::kMusicVolume, false, 0.99f, "MEDIUM", {{1.0f, "LOUD"}}},
        {true, MenuSound::kMusicVolume, SettingKey::kMusicVolume, false, 2.0f, "LOUD", {{0, "OFF"}}},
    };
    for (const Case& c : cases) {
        // Nothing resets the settings between rows, so a row that starts from the registered
        // default must come before any row that writes the same key. The table keeps that order
        // for each key.
        if (c.start > -100) {
            if (c.fInt)
                GameSettings::SetIntParam(c.key, int(c.start));
            else
                GameSettings::SetFloatParam(c.key, c.start);
        }
        if (c.fSound)
            Show(std::make_unique<MenuSound>());
        else
            Show(std::make_unique<MenuGraphics>());
        // The last branch is the fallback, so a graphics item added to the table without its own
        // branch would be compared with the ship light's label. Sound rows get the music label
        // whatever their item is.
        const char* label = c.fSound                                   ? music
                            : c.iItem == MenuGraphics::kViewDistance   ? view
                            : c.iItem == MenuGraphics::kAsteroidDetail ? detail
                            : c.iItem == MenuGraphics::kGhost          ? "Ghost:  "
                            : c.iItem == MenuGraphics::kRenderScale    ? "Render Scale:  "
                            : c.iItem == MenuGraphics::kRacingLine     ? "Racing Line:  "
                            : c.iItem == MenuGraphics::kSpeedEffects   ? "Speed Effects:  "
                                                                       : "Ship Light:  ";
        EXPECT_EQ(ItemText(c.iItem), std::string(label) + c.shownFirst) << c.key << " from " << c.start;
        // A click does not light an item by itself; the pointer has to be on it first, or the
        // highlight check in the loop would find nothing lit.
        MoveOnto(c.iItem);
        for (const Level& click : c.clicks) {
            const int cClick = Menu::CountClickSounds();
            Click(c.iItem);
            EXPECT_EQ(Menu::CountClickSounds() - cClick, 1);
            // Both kinds of setting are compared as floats so that one table serves them; the
            // whole numbers used here are small enough to be exact.
            const float stored = c.fInt ? float(GameSettings::GetIntParam(c.key)) : GameSettings::GetFloatParam(c.key);
            EXPECT_FLOAT_EQ(stored, click.stored) << c.key << " from " << c.start;
            EXPECT_EQ(ItemText(c.iItem), std::string(label) + click.shown) << c.key << " from " << c.start;
            // The item keeps its highlight while the pointer stays on it.
            EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), c.iItem);
        }
        // Throws away the values held in memory, so the read that follows shows whether the last
        // click reached the disk.
        SettingsStoreForTests::ReloadFromDisk();
        const float onDisk = c.fInt ? float(GameSettings::GetIntParam(c.key)) : GameSettings::GetFloatParam(c.key);
        EXPECT_FLOAT_EQ(onDisk, c.clicks.back().stored) << c.key;
    }
}

namespace {

// The graphics screen as a first run shows it, by its rows table: the rows
// named here with their texts, every other row a label and its level (rows
// are added often), spacers empty, the way back last.
void ExpectGraphicsScreenAtFirstRun(const Menu& menu, const std::vector<std::string>& texts)
{
    // Texts are fixed only for the rows named here. A row added to the screen needs no entry as
    // long as it has a label and a level; adding one here pins its first-run level.
    const std::map<int, std::string> known = {
        {MenuGraphics::kViewDistance, "View Distance:  NORMAL"},
        {MenuGraphics::kAsteroidDetail, "Asteroid Detail:  NORMAL"},
        {MenuGraphics::kAsteroidDensity, "Asteroid Density:  NORMAL"},
        {MenuGraphics::kGhost, "Ghost:  BEST"},
        {MenuGraphics::kShipLight, "Ship Light:  ON"},
        {MenuGraphics::kGateMarker, "Gate Marker:  ON"},
        {MenuGraphics::kDangerWarning, "Danger Warning:  ON"},
        {MenuGraphics::kSplitColours, "Split Colours:  GREEN/RED"},
        {MenuGraphics::kRenderScale, "Render Scale:  AUTO"},
        {MenuGraphics::kRacingLine, "Racing Line:  ON"},
        {MenuGraphics::kSpeedEffects, "Speed Effects:  ON"},
        {MenuGraphics::kBack, "Back to Options"},
    };
    // Stops the helper before texts is indexed up to kcItems. An ASSERT returns from this function
    // alone, so the calling test goes on after a failure here.
    ASSERT_EQ(texts.size(), size_t(MenuGraphics::kcItems));
    EXPECT_EQ(MenuGraphics::kBack, MenuGraphics::kcItems - 1);
    for (int i = 0; i < MenuGraphics::kcItems; ++i) {
        const std::string& text = texts[size_t(i)];
        const auto found = known.find(i);
        if (found != known.end()) {
            EXPECT_EQ(text, found->second);
        } else if (menu.IsSettingRow(i)) {
            // Asks for at least one character before the separator and one after it. In "A:  B"
            // the separator starts at 1 and takes three characters, and 1 + 3 is less than the
            // length 5, so it passes; "A:  " has length 4 and fails.
            const size_t gap = text.find(":  ");
            EXPECT_TRUE(gap != std::string::npos && gap > 0 && gap + 3 < text.size()) << i << ": " << text;
        } else {
            EXPECT_EQ(text, "") << i;
        }
    }
    // Ties the table to the screen's own idea of a settings row, the one that decides whether Left
    // and Right may step it. The way back must not count as such a row.
    for (const auto& [iItem, text] : known)
        EXPECT_EQ(menu.IsSettingRow(iItem), iItem != MenuGraphics::kBack) << text;
}

} // namespace

// One click writes two settings that belong together: half density, 0.25, moves the near fog out
// to 30, and normal density, 0.5, brings it back to 20. The third click repeats the first, which
// shows that the pair goes round and does not drift.
TEST_F(MenuScreens, DensityTogglesTogetherWithTheNearFog)
{
    const MenuGraphics* pmenu = Show(std::make_unique<MenuGraphics>());
    ExpectGraphicsScreenAtFirstRun(*pmenu, ItemTexts());
    const struct {
        float density, fogLow;
        const char* shown;
    } expected[] = {{0.25f, 30, "HALF"}, {0.5f, 20, "NORMAL"}, {0.25f, 30, "HALF"}};
    for (const auto& e : expected) {
        Click(MenuGraphics::kAsteroidDensity);
        EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter), e.density);
        EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndLow), e.fogLow);
        EXPECT_EQ(ItemText(MenuGraphics::kAsteroidDensity), std::string("Asteroid Density:  ") + e.shown);
    }
}

// The switch has two effects, the stored number and the flag the sounds are played by, and both
// must change with the click itself. The flag is static and outlives the screen.
TEST_F(MenuScreens, SoundSwitchTakesEffectAtOnce)
{
    Show(std::make_unique<MenuSound>());
    EXPECT_EQ(ItemTexts(),
              (std::vector<std::string>{"Sound Volume:  ON", "Music Volume:  MEDIUM", "", "Back to Options"}));
    // Puts the static flag into a known state, since an earlier test may have left it either way.
    GameSound::SetVolume(true);
    Click(MenuSound::kSoundVolume);
    EXPECT_FALSE(GameSound::fSoundOn);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kSoundVolume), 0.0f);
    EXPECT_EQ(ItemText(MenuSound::kSoundVolume), "Sound Volume:  OFF");
    Click(MenuSound::kSoundVolume);
    EXPECT_TRUE(GameSound::fSoundOn);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kSoundVolume), 1.0f);
    EXPECT_EQ(ItemText(MenuSound::kSoundVolume), "Sound Volume:  ON");

    // Any value other than exactly 0 reads ON and switches off.
    GameSettings::SetFloatParam(SettingKey::kSoundVolume, 0.01f);
    // Built again because the value was changed behind the screen's back. From 0.01 the text reads
    // ON, so the click must store 0; a switch that compared with exactly 1 would go to 1 instead.
    Show(std::make_unique<MenuSound>());
    EXPECT_EQ(ItemText(MenuSound::kSoundVolume), "Sound Volume:  ON");
    Click(MenuSound::kSoundVolume);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kSoundVolume), 0.0f);
    // Turns the sound back on for the tests that run after this one in the same process.
    GameSound::SetVolume(true);
}

// Each case takes the blank line just below a named item and then a spot near the bottom left
// corner. An unchanged menu pointer, unchanged texts and no sound together show that neither click
// did anything.
TEST_F(MenuScreens, SpacerLinesAndEmptySpaceTakeNoClick)
{
    const struct {
        std::function<std::unique_ptr<Menu>()> make;
        int iSpacer;
    } cases[] = {
        {[] { return std::make_unique<MenuGraphics>(); }, MenuGraphics::kAsteroidDensity + 1},
        {[] { return std::make_unique<MenuSound>(); }, MenuSound::kMusicVolume + 1},
        {[] { return std::make_unique<MenuKeyboard>(); }, MenuKeyboard::kInvertMouse + 1},
        {[] { return std::make_unique<MenuEndGame>(70); }, MenuEndGame::kRank + 1},
    };
    for (const auto& c : cases) {
        Menu* pmenu = Show(c.make());
        const std::vector<std::string> before = ItemTexts();
        const int cClick = Menu::CountClickSounds();
        Click(c.iSpacer);
        ClickAt({2, 2});
        EXPECT_EQ(Menu::GetCurrent(), pmenu);
        EXPECT_EQ(ItemTexts(), before);
        EXPECT_EQ(Menu::CountClickSounds(), cClick);
    }
}

// The complete list fixes the defaults, the key names and the order of the lines at once. Order
// matters because other tests and the screen's own constants address items by index.
TEST_F(MenuScreens, KeyboardMenuShowsBindingsByName)
{
    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"Increase Throttle Key: w", "Decrease Throttle Key: s",
                                                     "Pause Game key: Esc", "Invert Mouse Up/Down:  NO", "",
                                                     "Pause When Inactive:  YES", "Steer Left Key: Left Arrow",
                                                     "Steer Right Key: Right Arrow", "Steer Up Key: Up Arrow",
                                                     "Steer Down Key: Down Arrow", "Pointer Sensitivity:  1.00",
                                                     "Pointer Dead Zone:  5%", "Retry Key: r", "Back to Options"}));
}

// Each capture takes a click that starts the wait and a key that ends it; the text is checked in
// both states. The keys cover the kinds that need different naming: plain characters, control
// keys, function keys, a letter outside ASCII and a code without a name.
TEST_F(MenuScreens, KeyCaptureStoresEveryKeyAndNamesIt)
{
    // Indexed by the item number, as are the labels, so the first three items of the screen must
    // stay in this order.
    const char* const settings[] = {SettingKey::kKeyDefaultThrustUp, SettingKey::kKeyDefaultThrustDown,
                                    SettingKey::kKeyDefaultPause};
    const char* const labels[] = {"Increase Throttle Key: ", "Decrease Throttle Key: ", "Pause Game key: "};
    struct Case {
        int iItem;
        unsigned short key;
        const char* name;
    };
    // Later rows overwrite earlier ones, and the checks after the restart rely on what comes last
    // for each item: 'w' for 0, the nameless 0xF713 for 1 and Help for 2. A key without a name is
    // still stored; the label simply has nothing after it.
    const Case cases[] = {
        {0, 0xF700, "Up Arrow"}, {2, ' ', "Space"},     {1, 'q', "q"},       {1, 0xF70E, "F11"}, {0, 'E', "E"},
        {2, 0x0D, "Return"},     {0, 0xE9, "\xC3\xA9"}, {2, 0xF746, "Help"}, {1, 0xF713, ""},    {0, 'w', "w"},
    };
    Show(std::make_unique<MenuKeyboard>());
    for (const Case& c : cases) {
        Click(c.iItem);
        EXPECT_EQ(ItemText(c.iItem), std::string(labels[c.iItem]) + "[Type a key]");
        PressKey(c.key);
        EXPECT_EQ(GameSettings::GetUniCharParam(settings[c.iItem]), c.key) << c.name;
        EXPECT_EQ(ItemText(c.iItem), std::string(labels[c.iItem]) + c.name);
        // The key ends the wait. If it did not, the next key pressed would be bound to the same
        // item again.
        EXPECT_EQ(static_cast<MenuKeyboard*>(Menu::GetCurrent())->GetItemAwaitingKey(), -1);
    }
    // The retry key, after the classic items, binds the same way.
    Click(MenuKeyboard::kRetryKey);
    EXPECT_EQ(ItemText(MenuKeyboard::kRetryKey), "Retry Key: [Type a key]");
    PressKey('t');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyRetry), 't');
    EXPECT_EQ(ItemText(MenuKeyboard::kRetryKey), "Retry Key: t");
    // The bindings survive a restart, and a new screen shows them.
    SettingsStoreForTests::ReloadFromDisk();
    // The texts come from the reloaded settings, since a new screen holds nothing of the captures
    // made on the old one. Throttle-down shows an empty name because its last key has none.
    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Increase Throttle Key: w");
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleDownKey), "Decrease Throttle Key: ");
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Pause Game key: Help");
}

// At most one item waits at a time. The test moves the wait from one item to another, takes a key
// while an unrelated row has been clicked in between, and leaves with a wait still open.
TEST_F(MenuScreens, KeyCaptureWaitMovesAndIsDiscardedOnLeaving)
{
    MenuKeyboard* pmenu = Show(std::make_unique<MenuKeyboard>());
    // Also leaves the by-position setting at its default of 1, which the later check needs as its
    // starting point: it drops to 0 only once a throttle key has been picked.
    PressKey('x'); // nothing waits: nothing changes
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition), 1);
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Increase Throttle Key: w");

    Click(MenuKeyboard::kThrottleUpKey);
    Click(MenuKeyboard::kThrottleDownKey); // the wait moves; item 0 shows its key again at once
    EXPECT_EQ(pmenu->GetItemAwaitingKey(), MenuKeyboard::kThrottleDownKey);
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Increase Throttle Key: w");
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleDownKey), "Decrease Throttle Key: [Type a key]");
    // Toggling a yes/no row is no answer to the question, so throttle-down goes on waiting and
    // takes the 'x' that follows.
    Click(MenuKeyboard::kInvertMouse); // the inversion item leaves the wait in place
    EXPECT_EQ(pmenu->GetItemAwaitingKey(), MenuKeyboard::kThrottleDownKey);
    PressKey('x');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustDown), 'x');
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleDownKey), "Decrease Throttle Key: x");
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition), 0)
        << "a throttle key the player picks is that character, not a key position";

    // Opens a wait and walks away from it. The back click replaces the screen, so pmenu must not
    // be used from there on; the pause key is still Esc, 0x1B, because no key was typed.
    Click(MenuKeyboard::kPauseKey);
    Click(MenuKeyboard::kBack); // back to the options without a key
    EXPECT_NE(dynamic_cast<MenuOptions*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), 0x1B);
}

// Clicks each row three times from its default, so that both directions are seen, and then starts
// from a number that is neither 0 nor 1.
TEST_F(MenuScreens, YesNoItemsToggle)
{
    struct Case {
        int iItem;
        const char* key;
        const char* label;
        int initial;
    };
    const Case cases[] = {
        {MenuKeyboard::kInvertMouse, SettingKey::kMouseInvert, "Invert Mouse Up/Down:  ", 0},
        {MenuKeyboard::kPauseWhenInactive, SettingKey::kPauseOnFocusLoss, "Pause When Inactive:  ", 1},
    };
    for (const Case& c : cases) {
        Show(std::make_unique<MenuKeyboard>());
        EXPECT_EQ(GameSettings::GetIntParam(c.key), c.initial) << c.label;
        for (int i = 0; i < 3; ++i) {
            Click(c.iItem);
            // With a default of 1 the three clicks give 0, 1, 0, and with a default of 0 they give
            // 1, 0, 1.
            const int expected = (c.initial + i + 1) % 2;
            EXPECT_EQ(GameSettings::GetIntParam(c.key), expected) << c.label;
            EXPECT_EQ(ItemText(c.iItem), std::string(c.label) + (expected ? "YES" : "NO"));
        }
        // Anything but 0 means YES, a negative number included. The click has to store plain 0,
        // where arithmetic such as 1 - value would give 4 and still read YES.
        GameSettings::SetIntParam(c.key, -3);
        Show(std::make_unique<MenuKeyboard>());
        EXPECT_EQ(ItemText(c.iItem), std::string(c.label) + "YES");
        Click(c.iItem);
        EXPECT_EQ(GameSettings::GetIntParam(c.key), 0);
    }
}

// Walks every screen change that does not touch the game's state; each
// replaces the menu its action runs in (AddressSanitizer checks the rest).
TEST_F(MenuScreens, ScreenChangesLeadWhereTheySay)
{
    // Taken before the walk and compared after it, so it also shows that passing through the
    // screens changed no setting these rows display.
    const std::vector<std::string> options{
        "Graphics", "Mouse, Keyboard",  "Sound", "Language:  DESKTOP'S", "Player Name:  " + PlayerName(),
        "Online",   "Back to Main Menu"};
    struct Step {
        int iItem;
        std::function<bool(Menu*)> isNext;
    };
    // Turns a class into a test for it. The argument is a null pointer that serves only to carry
    // the type and is not followed; a current menu that is null simply fails the cast.
    auto is = [](auto* probe) {
        using T = std::remove_pointer_t<decltype(probe)>;
        return std::function<bool(Menu*)>([](Menu* p) { return dynamic_cast<T*>(p) != nullptr; });
    };
    Show(std::make_unique<MenuMain>());
    // A chain, not a set of cases: each item number is read on the screen the step before led to,
    // so a step cannot be moved or removed alone.
    const Step walk[] = {
        {MenuMain::kOptions, is((MenuOptions*)nullptr)},
        {MenuOptions::kGraphics, is((MenuGraphics*)nullptr)},
        {MenuGraphics::kBack, is((MenuOptions*)nullptr)},
        {MenuOptions::kMouseKeyboard, is((MenuKeyboard*)nullptr)},
        {MenuKeyboard::kBack, is((MenuOptions*)nullptr)},
        {MenuOptions::kSound, is((MenuSound*)nullptr)},
        {MenuSound::kBack, is((MenuOptions*)nullptr)},
        {MenuOptions::kBackToMainMenu, is((MenuMain*)nullptr)},
        {MenuMain::kCredits, is((MenuCredits*)nullptr)},
        {MenuCredits::kBack, is((MenuMain*)nullptr)},
        {MenuMain::kViewBestTimes, is((MenuFastestTimes*)nullptr)},
        {MenuFastestTimes::kClearTimes, is((MenuFastestTimes*)nullptr)},
        {MenuFastestTimes::kClearTimes, is((MenuFastestTimes*)nullptr)}, // the first press only asked
    };
    for (const Step& step : walk) {
        MoveOnto(step.iItem);
        // Kept for comparing addresses only. The click may delete this menu, so the pointer must
        // not be followed afterwards.
        const Menu* pbefore = Menu::GetCurrent();
        const int cClick = Menu::CountClickSounds();
        Click(step.iItem);
        EXPECT_EQ(Menu::CountClickSounds() - cClick, 1);
        // Ends the test on the first wrong turn, since the remaining item numbers would then be
        // clicked on a screen they do not belong to.
        ASSERT_TRUE(step.isNext(Menu::GetCurrent())) << "after item " << step.iItem;
        // A new screen reached by the pointer starts unlit. The first press on the clearing line
        // stays on its screen, where the highlight remains, hence the condition.
        if (Menu::GetCurrent() != pbefore) {
            EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), -1);
        }
    }
    Show(std::make_unique<MenuOptions>());
    EXPECT_EQ(ItemTexts(), options);
}

// Checks texts and font sizes once at the default view, then the places of the free-standing lines
// and of the item column at three other sizes. The free lines hang on fractions of the view, while
// the column may give way to stay clear of the news line.
TEST_F(MenuScreens, MainMenuBoxesSitWhereTheLayoutPutsThem)
{
    struct Case {
        int w, h;
    };
    MenuMain* pmenu = Show(std::make_unique<MenuMain>());
    // "Daily Field" names the UTC date it races.
    int year, month, day;
    UtcDate(&year, &month, &day);
    EXPECT_EQ(ItemTexts(), (std::vector<std::string>{"Start Race", "View Best Times", "Options", "Credits",
                                                     "Daily Field  " + IsoDateText(year, month, day), "Records", "Help",
                                                     "Daily Board", "Quit"}));
    EXPECT_EQ(std::string(pmenu->GetTitleOverlay()->GetString()), "Vortlane");
    // Font sizes are compared here because the default view is not over 768 pixels high, so the
    // text has its unscaled size.
    EXPECT_EQ(pmenu->GetTitleOverlay()->GetTexture()->string().attributes.fontSize, 40.0f);
    EXPECT_EQ(pmenu->GetBylineOverlay()->GetTexture()->string().attributes.fontSize, 12.0f);
    EXPECT_EQ(pmenu->GetNewsOverlay()->GetTexture()->string().attributes.fontSize, 13.0f);
    EXPECT_EQ(pmenu->GetNewsOverlay()->GetTexture()->textColor(), (RGBAColor{1.0f, 0.4f, 0.4f, 1.0f}));
    EXPECT_EQ(pmenu->GetEntryOverlay()->GetTexture()->borderColor().a, 0.0f);
    EXPECT_EQ(pmenu->GetTitleOverlay()->GetTexture()->borderColor().a, 0.0f) << "the name is no button";

    // The odd size checks that fractions are cut off, not rounded: 801 / 2 gives 400, 599 / 5
    // gives 119, and 599 * 9 / 10 is 539.1 and becomes 539.
    for (const Case& c : {Case{1024, 768}, Case{801, 599}, Case{1920, 1200}}) {
        Frame(c.w, c.h);
        // Returns the left and top of the box. Overlay boxes count y downward from the top edge,
        // unlike the pointer events, which count it upward.
        auto at = [](const Overlay* p) {
            int x, y, w, h;
            p->GetDimensions(&x, &y, &w, &h);
            return std::pair<int, int>(x, y);
        };
        // The sizes scale with a view over 768 pixels high.
        const float scale = OverlayViewScale(c.w, c.h);
        EXPECT_EQ(at(pmenu->GetTitleOverlay()), std::make_pair(c.w / 2, c.h / 5));
        EXPECT_EQ(at(pmenu->GetBylineOverlay()), std::make_pair(c.w / 2, c.h / 5 + int(60 * scale)));
        EXPECT_EQ(at(pmenu->GetNewsOverlay()), std::make_pair(c.w / 8, int(c.h * 9.0 / 10.0)));
        EXPECT_EQ(at(pmenu->GetEntryOverlay()), std::make_pair(c.w / 8, int(c.h * 9.5 / 10.0)));
        // The column starts at mid-height, or higher where it would reach
        // the news line, and closes up where a short view needs it.
        const int yFirst = at(pmenu->GetItemOverlay(0)).second;
        EXPECT_LE(yFirst, c.h / 2);
        // The spacing is measured from the first two items, as it may be smaller than normal. The
        // others may lie one pixel off the even spacing, which leaves room for rounding when the
        // column is closed up.
        const int pitch = at(pmenu->GetItemOverlay(1)).second - yFirst;
        EXPECT_LE(pitch, int(40 * scale + 0.5f));
        for (int i = 0; i < pmenu->GetItemCount(); ++i)
            EXPECT_NEAR(at(pmenu->GetItemOverlay(i)).second, yFirst + pitch * i, 1) << i;
        int x, y, w, h;
        pmenu->GetItemOverlay(pmenu->GetItemCount() - 1)->GetDimensions(&x, &y, &w, &h);
        // The bottom of the last item must not pass the top of the news line. This is the
        // condition that makes the column start higher or close up.
        EXPECT_LE(y + h, at(pmenu->GetNewsOverlay()).second);
    }
}

// Fixes the credits' structure by indentation and markers rather than by full wording, then their
// places at several sizes. The pitch stays at 26, twice the font size of 13, in each of these
// views.
TEST_F(MenuScreens, CreditsSitInTheUpperLeftAndFollowResizes)
{
    Menu* pmenu = Show(std::make_unique<MenuCredits>());
    ASSERT_EQ(pmenu->GetItemCount(), 16);
    EXPECT_EQ(pmenu->GetFontSize(), 13);
    EXPECT_EQ(ItemText(4), "Thanks also to:");
    EXPECT_EQ(ItemText(MenuCredits::kClosingThanks),
              "And special thanks to my wife and children, for their love and support.");
    EXPECT_EQ(ItemText(MenuCredits::kBack), "Back to Main Menu");
    EXPECT_EQ(ItemText(1).rfind(" * ", 0), 0u);
    for (int i : {5, 6, 7, 8, 10, 11, 12, 13})
        EXPECT_EQ(ItemText(i).rfind("     ", 0), 0u) << i;
    EXPECT_EQ(ItemText(9).back(), ':');
    const char* const titles[] = {"'Ignition'", "'Drift Field'", "'Perihelion'", "'Last Gate'"};
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(ItemText(MenuCredits::kFirstTrackLine + i).find(titles[i]), std::string::npos) << titles[i];

    struct Case {
        int w, h;
    };
    // Ends on the size it started from, so a layout that added up offsets from one resize to the
    // next would not come back to its first places.
    for (const Case& c : {Case{800, 600}, Case{1000, 900}, Case{1029, 767}, Case{800, 600}}) {
        Frame(c.w, c.h);
        for (int i = 0; i < 16; ++i) {
            int x, y, w, h;
            pmenu->GetItemOverlay(i)->GetDimensions(&x, &y, &w, &h);
            EXPECT_EQ(x, c.w / 10) << c.w << "x" << c.h << " line " << i;
            EXPECT_EQ(y, c.h / 6 + 26 * i) << c.w << "x" << c.h << " line " << i;
        }
    }
    int x, y, w, h;
    pmenu->GetItemOverlay(MenuCredits::kBack)->GetDimensions(&x, &y, &w, &h);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(80, 490));
}

// The checks that take every screen from the walk cannot miss a new one:
// the walk reaches each screen from those the game opens, by the way it
// records, and knows where every item leads.
TEST_F(MenuScreens, TheWalkFindsEveryScreen)
{
    const std::vector<ScreenRoot> roots = GameScreens();
    const std::vector<WalkedScreen> screens = WalkScreens(roots);
    std::set<std::string> found;
    for (const WalkedScreen& screen : screens) {
        // The insertion reports false for a class already in the set, which is how a screen found
        // twice shows up.
        EXPECT_TRUE(found.insert(screen.klass).second) << screen.klass << " found twice";
        // Replays the recorded clicks from the root. This proves the route as well as the screen,
        // and the other tests that use the walk depend on such routes.
        EXPECT_EQ(ScreenClass(Reach(screen, roots)), screen.klass) << screen.what << ": its way leads elsewhere";
    }
    // A new screen has to be added here by name. The comparison is exact, so a screen that no item
    // leads to any more fails as well.
    EXPECT_EQ(found, (std::set<std::string>{"MenuMain", "MenuPaused", "MenuEndGame", "MenuFastestTimes", "MenuOptions",
                                            "MenuGraphics", "MenuKeyboard", "MenuSound", "MenuCredits", "MenuRecords",
                                            "MenuHelp", "MenuOnline", "MenuDailyBoard"}));
    // Races leave the menus; Quit asks the host and stays.
    EXPECT_EQ(screens.front().leadsTo, (std::map<int, std::string>{{MenuMain::kStartRace, ""},
                                                                   {MenuMain::kViewBestTimes, "MenuFastestTimes"},
                                                                   {MenuMain::kOptions, "MenuOptions"},
                                                                   {MenuMain::kCredits, "MenuCredits"},
                                                                   {MenuMain::kDailyField, ""},
                                                                   {MenuMain::kRecords, "MenuRecords"},
                                                                   {MenuMain::kHelp, "MenuHelp"},
                                                                   {MenuMain::kDailyBoard, "MenuDailyBoard"},
                                                                   {MenuMain::kQuit, "MenuMain"}}));
}

// Every screen walked without the pointer, by keys and by a controller: from
// nothing lit, down starts at the top and up at the bottom; only lines that
// react and show text light up; the walk wraps; Esc (or B) goes back.
TEST_F(MenuScreens, KeysAndControllerWalkEveryScreen)
{
    // One way of driving the menus without the pointer. The three actions are closures so that the
    // same walk below can run for arrows, tab and controller.
    struct Input {
        const char* what;
        std::function<void()> down, up, back;
    };
    const Input inputs[] = {
        {"arrows", [this] { PressKey(KeyCode::kDownArrow); }, [this] { PressKey(KeyCode::kUpArrow); },
         [this] { PressKey(KeyCode::kEscape); }},
        {"tab", [this] { PressKey(KeyCode::kTab); }, [this] { PressKey(KeyCode::kBackTab); },
         [this] { PressKey(KeyCode::kEscape); }},
        {"controller", [this] { PressPad(PadButton::kDown); }, [this] { PressPad(PadButton::kUp); },
         [this] { PressPad(PadButton::kB); }},
    };
    // Esc runs the screen's last item that reacts, its way back, except on these.
    const std::map<std::string, int> backItems = {
        {"MenuMain", -1},
        {"MenuPaused", MenuPaused::kContinueRace},
        {"MenuEndGame", MenuEndGame::kMainMenu},
    };
    StoreRaceTimes({95, 0, 0, 0, 0});
    const std::vector<ScreenRoot> roots = GameScreens();
    const std::vector<WalkedScreen> screens = WalkScreens(roots);
    for (const Input& input : inputs) {
        for (const WalkedScreen& screen : screens) {
            const std::string where = std::string(input.what) + ", " + screen.what;
            Menu::SetKeysLead(false); // nothing lit at first, as from the pointer
            Menu* pmenu = Reach(screen, roots);
            std::vector<int> navigable;
            // The lines the keys may stop at. Reacting is not enough: a line can react and yet
            // have no text at the moment, and the keys must pass over it.
            for (int i = 0; i < pmenu->GetItemCount(); ++i)
                if (pmenu->DoesItemReactToMouse(i) && !ItemText(i).empty())
                    navigable.push_back(i);
            ASSERT_FALSE(navigable.empty()) << where;
            const auto it = backItems.find(screen.klass);
            // Without an entry in the table the way back is the lowest usable line. The -1 of the
            // main menu means that there is nothing to go back to.
            const int iBack = it != backItems.end() ? it->second : navigable.back();
            EXPECT_EQ(pmenu->GetBackItem(), iBack) << where;

            const int cHover = Menu::CountHoverSounds();
            // One press more than there are lines: with three lines the highlight goes first,
            // second, third, first. This also fits the end screen, which opens with its last line
            // lit, because the first press then wraps to the top.
            for (size_t k = 0; k <= navigable.size(); ++k) {
                input.down();
                const int expected = navigable[k % navigable.size()]; // wraps to the top
                EXPECT_EQ(pmenu->GetHoverIndex(), expected) << where << " step " << k;
                EXPECT_EQ(pmenu->GetItemOverlay(expected)->GetTexture()->textColor().r, 1.0f) << where;
            }
            const int cSteps = int(navigable.size()) + 1;
            // A press that changes the highlight sounds once. On a screen with a single line the
            // first press lights it and the second finds it lit already, so one sound is due
            // instead of two.
            EXPECT_EQ(Menu::CountHoverSounds() - cHover, navigable.size() > 1 ? cSteps : 1) << where;
            input.up(); // from the top
            EXPECT_EQ(pmenu->GetHoverIndex(), navigable.back()) << where << ": up wraps to the bottom";

            // A fresh screen: up from nothing lit starts at the bottom (the
            // end screen opens with its last item lit).
            Menu::SetKeysLead(false);
            pmenu = Reach(screen, roots);
            input.up();
            // From nothing lit, up goes to the last line, size - 1. The end screen already has
            // that line lit, so up moves on to the one before, size - 2.
            EXPECT_EQ(pmenu->GetHoverIndex(), navigable[navigable.size() - (screen.klass == "MenuEndGame" ? 2 : 1)])
                << where;
            // Esc does what a click on the way back does.
            const int cClick = Menu::CountClickSounds();
            // May replace the screen, so from here on the current menu is asked for and pmenu is
            // left alone. The expected class comes from what a click on the same line led to
            // during the walk; with no way back the screen stays and nothing sounds.
            input.back();
            EXPECT_EQ(ScreenClass(Menu::GetCurrent()), iBack < 0 ? screen.klass : screen.leadsTo.at(iBack)) << where;
            EXPECT_EQ(Menu::CountClickSounds() - cClick, iBack < 0 ? 0 : 1) << where;
        }
    }
}

// Runs the same short path with each confirming key: first with nothing lit, where it must do
// nothing, then with the second item lit, where it must act as one click.
TEST_F(MenuScreens, ReturnSpaceEnterAndARunTheLitItemAsAClick)
{
    const struct {
        const char* what;
        std::function<void()> run;
    } runs[] = {
        {"Return", [this] { PressKey(KeyCode::kReturn); }},
        {"Enter", [this] { PressKey(KeyCode::kEnter); }},
        {"Space", [this] { PressKey(KeyCode::kSpace); }},
        {"A", [this] { PressPad(PadButton::kA); }},
    };
    for (const auto& r : runs) {
        // Needed in each round, because the presses of the round before have put the keys in the
        // lead and the new screen would then open with an item lit.
        Menu::SetKeysLead(false); // entered by the pointer
        Menu* pmenu = Show(std::make_unique<MenuOptions>());
        const int cClick = Menu::CountClickSounds();
        r.run();
        EXPECT_EQ(Menu::GetCurrent(), pmenu) << r.what << ": nothing lit, nothing runs";
        EXPECT_EQ(Menu::CountClickSounds(), cClick) << r.what;
        // The first press lights the top item and the second moves on to the keyboard screen's
        // line. Neither counts as a click, so the single click sound checked below belongs to the
        // confirming key.
        PressKey(KeyCode::kDownArrow);
        PressKey(KeyCode::kDownArrow);
        r.run(); // "Mouse, Keyboard"
        EXPECT_NE(dynamic_cast<MenuKeyboard*>(Menu::GetCurrent()), nullptr) << r.what;
        EXPECT_EQ(Menu::CountClickSounds() - cClick, 1) << r.what;
    }
}

// There is one highlight, shared by both kinds of input. Each takes over from where the other left
// it, and the line that loses it must go grey, or two lines would look chosen.
TEST_F(MenuScreens, PointerAndKeysTakeTheHighlightFromEachOther)
{
    Menu* pmenu = Show(std::make_unique<MenuOptions>());
    PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(pmenu->GetHoverIndex(), MenuOptions::kGraphics);
    MoveOnto(MenuOptions::kSound);
    EXPECT_EQ(pmenu->GetHoverIndex(), MenuOptions::kSound);
    EXPECT_EQ(pmenu->GetItemOverlay(MenuOptions::kGraphics)->GetTexture()->textColor().r, 0.7f)
        << "the key's item goes grey";
    PressKey(KeyCode::kDownArrow);
    EXPECT_EQ(pmenu->GetHoverIndex(), MenuOptions::kSound + 1) << "keys go on from the pointer's item";
    EXPECT_EQ(pmenu->GetItemOverlay(MenuOptions::kSound)->GetTexture()->textColor().r, 0.7f);
    // Moving off every item clears the highlight even after keys were used. Esc still works from
    // there, as it needs no lit item.
    MoveTo({2, 2});
    EXPECT_EQ(pmenu->GetHoverIndex(), -1);
    PressKey(KeyCode::kEscape);
    EXPECT_NE(dynamic_cast<MenuMain*>(Menu::GetCurrent()), nullptr);
}

// Captures made entirely by keys, where the same key can be a command or the answer. The bindings
// change step by step through swaps, so each check depends on the swaps before it.
TEST_F(MenuScreens, KeyCaptureTakesTheArrowsEscCancelsAndATakenKeyIsSwapped)
{
    MenuKeyboard* pmenu = Show(std::make_unique<MenuKeyboard>());
    // The first press from nothing lit goes to the top line, which here is the throttle-up key.
    PressKey(KeyCode::kDownArrow);
    PressKey(KeyCode::kReturn); // waits for the throttle-up key
    ASSERT_EQ(pmenu->GetItemAwaitingKey(), MenuKeyboard::kThrottleUpKey);
    PressKey(KeyCode::kEscape);
    EXPECT_EQ(Menu::GetCurrent(), pmenu) << "Esc cancels, it does not leave";
    EXPECT_EQ(pmenu->GetItemAwaitingKey(), -1);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Increase Throttle Key: w");

    // The pause key onto the throttle-up key: the two trade places, so the
    // keyboard keeps a throttle-up (the fault this mends).
    MoveOnto(MenuKeyboard::kPauseKey);
    // Before this the pause key is Esc and throttle-up is 'w'. Typing 'w' gives it to pause, and
    // throttle-up receives Esc in return, so no action is left without a key.
    PressKey(KeyCode::kReturn);
    PressKey('w');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), 'w');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), KeyCode::kEscape);
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Increase Throttle Key: Esc");
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Pause Game key: w");

    // The arrows are keys to bind while it waits; Up is the steer-up key's.
    MoveOnto(MenuKeyboard::kThrottleDownKey);
    PressKey(KeyCode::kSpace);
    PressKey(KeyCode::kUpArrow);
    // Throttle-down had 's' and steer-up had the Up arrow; the swap crosses them. The highlight
    // has not moved, because the arrow was taken as the answer and not as a step.
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustDown), KeyCode::kUpArrow);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeySteerUp), 's');
    EXPECT_EQ(pmenu->GetHoverIndex(), MenuKeyboard::kThrottleDownKey);
    PressKey(KeyCode::kDownArrow); // walks again once the key is taken
    EXPECT_EQ(pmenu->GetHoverIndex(), MenuKeyboard::kPauseKey);

    // Every action still has a key of its own.
    const char* const keys[] = {SettingKey::kKeyDefaultThrustUp, SettingKey::kKeyDefaultThrustDown,
                                SettingKey::kKeyDefaultPause,    SettingKey::kKeySteerLeft,
                                SettingKey::kKeySteerRight,      SettingKey::kKeySteerUp,
                                SettingKey::kKeySteerDown};
    // A set drops duplicates, so its size equals the number of settings only if no two actions
    // share a key.
    std::set<unsigned short> bound;
    for (const char* key : keys)
        bound.insert(GameSettings::GetUniCharParam(key));
    EXPECT_EQ(bound.size(), std::size(keys));

    // Esc on the pause key binds it, so the default pause key can always be
    // had back; the throttle-up key takes its old key again by the swap.
    MoveOnto(MenuKeyboard::kPauseKey);
    PressKey(KeyCode::kReturn);
    // On the pause line Esc is an answer, not a cancel. Throttle-up was holding Esc, so the swap
    // hands it back the 'w' that pause had.
    PressKey(KeyCode::kEscape);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), KeyCode::kEscape);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Pause Game key: Esc");
    // Nothing waits any more, so this Esc is a command again and leaves the screen.
    PressKey(KeyCode::kEscape);
    EXPECT_NE(dynamic_cast<MenuOptions*>(Menu::GetCurrent()), nullptr);
}

// A screen entered from the keys starts with its first reacting item lit,
// so Return acts at once; Left and Right step a lit settings row.
TEST_F(MenuScreens, KeysLightTheFirstItemAndStepRows)
{
    // Three presses go down past the race and the best times to the options, the first of them
    // lighting the top line.
    Show(std::make_unique<MenuMain>());
    PressKey(KeyCode::kDownArrow);
    PressKey(KeyCode::kDownArrow);
    PressKey(KeyCode::kDownArrow);
    PressKey(KeyCode::kReturn); // Options
    ASSERT_NE(dynamic_cast<MenuOptions*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), 0);
    PressKey(KeyCode::kReturn); // Graphics, at once
    ASSERT_NE(dynamic_cast<MenuGraphics*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), 0);
    EXPECT_EQ(Menu::GetCurrent()->GetItemOverlay(MenuGraphics::kViewDistance)->GetTexture()->textColor().r, 1.0f)
        << "drawn lit";
    const int cClick = Menu::CountClickSounds();
    // From the default 50, Right gives 65, then Left twice gives 50 and 40. Stepping to the left
    // is something a click cannot do, since clicks go round in one direction.
    PressKey(KeyCode::kRightArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndHigh), 65.0f);
    PressKey(KeyCode::kLeftArrow);
    PressKey(KeyCode::kLeftArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndHigh), 40.0f);
    EXPECT_EQ(ItemText(MenuGraphics::kViewDistance), "View Distance:  LOW");
    EXPECT_EQ(Menu::CountClickSounds() - cClick, 3) << "each step sounds as a click does";
    for (int i = 0; i < 3; ++i)
        PressKey(KeyCode::kDownArrow); // past the spacer to the ghost
    // The ghost starts at its default of 1, so one step to the left reaches 0, which is OFF.
    PressKey(KeyCode::kLeftArrow);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kGhost), 0);
    EXPECT_EQ(Menu::GetCurrent()->GetItemCount(), MenuGraphics::kcItems);
    // On the way back Right must not act as a click, or a player stepping through levels would
    // drop out of the screen.
    MoveOnto(MenuGraphics::kBack);
    const int cClickBack = Menu::CountClickSounds();
    PressKey(KeyCode::kRightArrow);
    EXPECT_EQ(Menu::CountClickSounds(), cClickBack) << "Right on a line that is no settings row does nothing";
    EXPECT_NE(dynamic_cast<MenuGraphics*>(Menu::GetCurrent()), nullptr);

    Show(std::make_unique<MenuSound>());
    MoveOnto(MenuSound::kMusicVolume);
    // From the default 0.5, Left goes to 0.2, and Right twice passes 0.5 again to reach 1.0.
    PressKey(KeyCode::kLeftArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.2f);
    PressKey(KeyCode::kRightArrow);
    PressKey(KeyCode::kRightArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 1.0f);

    Show(std::make_unique<MenuKeyboard>());
    MoveOnto(MenuKeyboard::kPointerSensitivity);
    EXPECT_EQ(ItemText(MenuKeyboard::kPointerSensitivity), "Pointer Sensitivity:  1.00");
    PressKey(KeyCode::kRightArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kMouseSensitivity), 1.5f);
    // The value is 1.5 by now. Two clicks end at 0.5, lower than where they began, so clicks run
    // past the highest level and start over.
    Click(MenuKeyboard::kPointerSensitivity);
    Click(MenuKeyboard::kPointerSensitivity);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kMouseSensitivity), 0.5f) << "it wraps";
    MoveOnto(MenuKeyboard::kPointerDeadZone);
    EXPECT_EQ(ItemText(MenuKeyboard::kPointerDeadZone), "Pointer Dead Zone:  5%");
    PressKey(KeyCode::kLeftArrow);
    EXPECT_FLOAT_EQ(GameSettings::GetFloatParam(SettingKey::kMouseDeadCenterPct), 0.0f);
    EXPECT_EQ(ItemText(MenuKeyboard::kPointerDeadZone), "Pointer Dead Zone:  0%");

    // Entered by the pointer, nothing is lit.
    MoveOnto(MenuKeyboard::kBack);
    // The click puts the pointer in the lead again, so the screen it opens starts with nothing lit
    // although keys were used just before.
    Click(MenuKeyboard::kBack);
    EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), -1);
}

namespace {

// A box in view pixels with y downward. The right and bottom edges, x + w and y + h, lie just
// outside it, so the overlap checks below use strict comparisons and two boxes that share an edge
// do not overlap.
struct Rect {
    int x, y, w, h;
};

// Gives the box from the last layout. The screen or cockpit has to be drawn at the size in
// question first, or the numbers belong to the size before.
Rect BoxOf(const Overlay* poverlay)
{
    Rect r;
    poverlay->GetDimensions(&r.x, &r.y, &r.w, &r.h);
    return r;
}

} // namespace

// Every screen's boxes and the cockpit's read-outs inside the view at every
// window size the game allows, from its 640 x 480 minimum to 3840 x 2160,
// also at shapes far from 4:3; the items of a column do not overlap.
TEST_F(MenuScreens, TheEndScreenComparesWithTheReplayRacedAgainst)
{
    // The difference is 131800 - 131290 = 510 ms, shown as +0.51, and 131290 ms reads 2:11.29.
    // With fVsReplay set the line names the replay as the thing compared with.
    RaceResult result;
    result.ms = 131800;
    result.fHadBest = result.fVsReplay = true;
    result.bestMs = 131290;
    Show(std::make_unique<MenuEndGame>(131, result));
    EXPECT_EQ(ItemText(MenuEndGame::kExactTime), "Exact Time: 2:11.80   +0.51 vs. replay 2:11.29");
}

// Works in three parts: the menus reached by the walk, the cards shown at the start of a race, and
// the cockpit's read-outs. The test data is chosen to give long texts, since a line that fits when
// short may still run out of the view or into its neighbour.
TEST_F(MenuScreens, EveryScreenFitsEveryWindowSize)
{
    // Run once per shipped language (LANGUAGE set by the test's entry).
    InitLocalization();
    // When a language is asked for, a known text has to come out translated. Without this check a
    // catalogue that failed to load would leave the English texts to pass in its place.
    const char* szLanguage = std::getenv("LANGUAGE");
    if (szLanguage != nullptr && szLanguage[0] != '\0') {
        ASSERT_STRNE(LocalizedString("Start Race"), "Start Race") << "no catalogue for " << szLanguage;
    }
    // 1024x690: the game's first window on a 720-line desktop, less its title bar.
    const int sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1024, 690}, {1280, 720}, {1366, 768},
                            {1920, 1080}, {2560, 1600}, {3840, 2160}, {640, 1200}, {3840, 480}, {640, 2160}};
    RaceResult result;
    result.seed = 7;
    result.ms = 95123;
    for (int i = 0; i < kRaceGateCount; ++i)
        result.asplitMs[i] = 10000 * (i + 1);
    // Raced against a replay and a new best as well: the longest exact line.
    RaceResult rival = result;
    rival.fHadBest = rival.fVsReplay = rival.fNewBest = true;
    rival.bestMs = 131290;
    for (int i = 0; i < kRaceGateCount; ++i)
        rival.abestSplitMs[i] = 11000 * (i + 1);
    StoreRaceTimes({95, 120, 130, 140, 150});
    // Records of more fields than a page holds, the longest line a Daily Field's.
    RecordStore store;
    FieldRecord run;
    run.bestMs = 1234567;
    run.date = "2026-12-18";
    // Multiplying before dividing makes the last split come out as exactly bestMs, so the splits
    // agree with the finishing time.
    for (int i = 0; i < kRaceGateCount; ++i)
        run.splitsMs[i] = run.bestMs * (i + 1) / kRaceGateCount;
    for (uint32_t seed = 1; seed <= 12; ++seed)
        ASSERT_TRUE(store.Offer(seed, FieldSettingsFromStore(), run));
    ASSERT_TRUE(store.Offer(DailySeed(2026, 12, 18), FieldSettingsFromStore(), run));
    // The two makers hold result and rival by reference and run again for every Reach, so both
    // variables must stay alive and unchanged for the whole test.
    const std::vector<ScreenRoot> roots = GameScreens({
        {"end of race", [&result] { return std::make_unique<MenuEndGame>(95, result); }},
        {"end of race against a replay", [&rival] { return std::make_unique<MenuEndGame>(95, rival); }},
    });
    // Every text of the screen inside the view, clear of the top edge, of
    // each other and of the backdrop's spinning gate where it is drawn.
    auto expectFits = [&](const WalkedScreen& screen, Menu* pmenu, int W, int H, const std::string& state) {
        const std::string at = " at " + std::to_string(W) + "x" + std::to_string(H) + state;
        std::vector<std::pair<std::string, Rect>> boxes;
        // Takes an overlay into the check only if it exists and shows text. Blank spacer lines
        // would otherwise be reported for covering things the player can see.
        auto add = [&boxes](const std::string& what, const Overlay* poverlay) {
            if (poverlay != nullptr && poverlay->GetString() != nullptr && poverlay->GetString()[0] != '\0')
                boxes.push_back({what + " '" + poverlay->GetString() + "'", BoxOf(poverlay)});
        };
        for (int i = 0; i < pmenu->GetItemCount(); ++i)
            add("item " + std::to_string(i), pmenu->GetItemOverlay(i));
        add("title", pmenu->GetScreenTitleOverlay());
        // The main menu and the end screen have texts that are not items, so the item loop does
        // not see them. A screen that gains such a text needs a branch here to have it checked.
        if (MenuMain* pmain = dynamic_cast<MenuMain*>(pmenu)) {
            add("name", pmain->GetTitleOverlay());
            add("byline", pmain->GetBylineOverlay());
            add("news", pmain->GetNewsOverlay());
            add("entry", pmain->GetEntryOverlay());
        }
        if (MenuEndGame* pend = dynamic_cast<MenuEndGame*>(pmenu))
            for (int i = 0; i < MenuEndGame::kcSplitLines; ++i)
                add("split " + std::to_string(i), pend->GetSplitOverlay(i));
        // The margin grows with the text: 12 pixels at scale 1, 24 at scale 2.
        const int yTop = int(12 * OverlayViewScale(W, H));
        for (const auto& [what, r] : boxes) {
            const std::string where = screen.what + " " + what + at;
            EXPECT_GT(r.w, 0) << where;
            EXPECT_GE(r.x, 0) << where;
            EXPECT_GE(r.y, yTop) << where << ": too near the top";
            EXPECT_LE(r.x + r.w, W) << where;
            EXPECT_LE(r.y + r.h, H) << where;
        }
        // A pixel's touch between neighbours is no overlap.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const Rect &a = boxes[i].second, &b = boxes[j].second;
                // The allowance is one pixel, and in height alone. A box from 100 to 120 and the
                // next starting at 119 pass, because 119 + 1 is not below 120; one starting at 118
                // counts as covering.
                const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y + 1 < b.y + b.h && b.y + 1 < a.y + a.h;
                EXPECT_FALSE(overlap) << screen.what << " " << boxes[i].first << " covers " << boxes[j].first << at;
            }
        // Behind the menus, as the game shows them at the start.
        if (Game::pGame != nullptr) {
            if (Game::pGame->GetState() != kGameStateMenu)
                Game::pGame->SwitchToState(kGameStateMenu);
            Game::pGame->Render(W, H);
            GateMarkerPlace gate;
            m_pharness->World()->GetGateMarkerPlace(W, H, &gate);
            if (m_pharness->World()->IsGateShown() && gate.fOnScreen) {
                // The round marker is taken as the square around it, which is a little stricter
                // than the circle: a text at one of the corners is reported although it touches no
                // drawn part.
                const Rect g{int(gate.x - gate.radius), int(gate.y - gate.radius), int(2 * gate.radius),
                             int(2 * gate.radius)};
                for (const auto& [what, r] : boxes) {
                    const bool covers = r.x < g.x + g.w && g.x < r.x + r.w && r.y < g.y + g.h && g.y < r.y + r.h;
                    EXPECT_FALSE(covers) << screen.what << " " << what << " covers the spinning gate" << at;
                }
            }
        }
    };
    // A few sizes for the screens' changed states: the smallest, and far
    // from 4:3 both ways.
    const int changedSizes[][2] = {{640, 480}, {3840, 480}, {640, 2160}};
    for (const WalkedScreen& screen : WalkScreens(roots)) {
        Menu* pmenu = Reach(screen, roots);
        // The same screen is resized again and again rather than rebuilt, so these checks also
        // cover how the layout follows a change of size.
        for (const auto& size : sizes) {
            Frame(size[0], size[1]);
            expectFits(screen, pmenu, size[0], size[1], "");
        }
        // Each item that stays on its screen (a setting stepped round its
        // levels, a key waiting to be typed, a page turned) shows texts of
        // other lengths: they fit as well.
        for (const auto& [iItem, klass] : screen.leadsTo) {
            // An item that leads to another class changes nothing on this screen, and its target
            // is checked in its own turn. What is left are the items whose click ends on the same
            // class.
            if (klass != screen.klass)
                continue;
            // Clicked in the view of that size: the screen's own change,
            // not a new size, has to move what no longer fits.
            for (const auto& size : changedSizes) {
                // The helpers build and draw menus at the size held in these two members, so they
                // have to be set before Reach for the clicks to happen in a view of that size.
                m_width = size[0];
                m_height = size[1];
                pmenu = Reach(screen, roots);
                Frame(m_width, m_height);
                for (int cClicks = 1; cClicks <= 4; ++cClicks) {
                    Click(iItem);
                    // Asked for again after each click, because an action may put a fresh screen
                    // of the same class in place of the old one.
                    pmenu = Menu::GetCurrent();
                    expectFits(screen, pmenu, m_width, m_height,
                               " after " + std::to_string(cClicks) + " clicks on item " + std::to_string(iItem));
                }
            }
            // Back to the default view, since the next screen's Reach and clicks use these members
            // too.
            m_width = kWidth;
            m_height = kHeight;
            // The Language row has been round the languages: back to this run's.
            GameSettings::SetStringParam(SettingKey::kLanguage, "");
            SetMessageLanguage("");
        }
    }

    // The cards over the first seconds of a race: the start card with the
    // par, and under it the first race's goal and controls.
    FieldPar par;
    par.ms = 165200;
    int year, month, day;
    UtcDate(&year, &month, &day);
    ControlsCard start(StartCardLines(DailySeed(year, month, day), par, 131290), 0, 0.08f);
    ControlsCard first;
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1];
        start.LayOut(W, H);
        // The second card hangs below the first, so the first must be laid out for this size
        // before its bottom is read.
        first.LayOut(W, H, start.GetBottom());
        std::vector<std::pair<std::string, Rect>> lines;
        for (const ControlsCard* pcard : {&start, &first})
            for (int i = 0; i < pcard->GetLineCount(); ++i) {
                pcard->GetLineOverlay(i);
                lines.push_back({std::string("card line '") + pcard->GetLineOverlay(i)->GetString() + "'",
                                 BoxOf(pcard->GetLineOverlay(i))});
            }
        for (size_t i = 0; i < lines.size(); ++i) {
            const Rect& a = lines[i].second;
            const std::string where = lines[i].first + " at " + std::to_string(W) + "x" + std::to_string(H);
            EXPECT_GE(a.x, 0) << where;
            EXPECT_LE(a.x + a.w, W) << where;
            // The cards have to end within the upper 87 hundredths of the view: at 480 pixels high
            // no line may go below 417.
            EXPECT_LE(a.y + a.h, int(H * 0.87f)) << where << " reaches the cockpit";
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const Rect& b = lines[j].second;
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << where << " covers " << lines[j].first;
            }
        }
    }

    Universe universe;
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1];
        // Rendering is what places the read-outs for this size; their boxes are read only
        // afterwards.
        universe.Render(W, H);
        const Overlay* const readouts[] = {
            universe.GetCockpit().GetTimerOverlay(), universe.GetCockpit().GetWaypointOverlay(),
            universe.GetCockpit().GetDistanceOverlay(), universe.GetGateMarker()->GetDistanceOverlay()};
        for (const Overlay* poverlay : readouts) {
            const Rect r = BoxOf(poverlay);
            const std::string where = std::string("cockpit '") + poverlay->GetString() + "' at " + std::to_string(W) +
                                      "x" + std::to_string(H);
            EXPECT_GT(r.w, 0) << where;
            EXPECT_GE(r.x, 0) << where;
            EXPECT_GE(r.y, 0) << where;
            EXPECT_LE(r.x + r.w, W) << where;
            EXPECT_LE(r.y + r.h, H) << where;
        }
    }
}

// The pause screen stands over the frozen race: its items and controls card
// must not cover the cockpit's clock and read-outs.
TEST_F(MenuScreens, PauseScreenLeavesTheCockpitClear)
{
    Universe universe;
    Menu* pmenu = Show(std::make_unique<MenuPaused>());
    const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    for (const auto& size : sizes) {
        const int W = size[0], H = size[1];
        // Both drawings are needed before comparing: the world's places the clock and read-outs,
        // the menu's places the items, and they must have been made for the same size.
        universe.Render(W, H);
        Frame(W, H);
        const Overlay* const readouts[] = {universe.GetCockpit().GetTimerOverlay(),
                                           universe.GetCockpit().GetWaypointOverlay(),
                                           universe.GetCockpit().GetDistanceOverlay()};
        for (int i = 0; i < pmenu->GetItemCount(); ++i) {
            // A blank line shows nothing, so it may lie across a read-out without hiding it.
            if (ItemText(i).empty())
                continue;
            const Rect item = BoxOf(pmenu->GetItemOverlay(i));
            for (const Overlay* preadout : readouts) {
                const Rect r = BoxOf(preadout);
                const bool overlap =
                    item.x < r.x + r.w && r.x < item.x + item.w && item.y < r.y + r.h && r.y < item.y + item.h;
                EXPECT_FALSE(overlap) << "item " << i << " '" << ItemText(i) << "' covers '" << preadout->GetString()
                                      << "' at " << W << "x" << H;
            }
        }
    }
}

// The cockpit's read-outs and its instruments never cover each other, the
// split included, from the smallest window to the largest.
TEST_F(MenuScreens, CockpitReadoutsNeverOverlap)
{
    InitLocalization();
    int acountHeight[3] = {};
    for (int step = 0; step < 3; ++step) {
        // Set before the Universe is built, so that its cockpit starts out with this size step. A
        // new Universe is made for each of the three steps.
        GameSettings::SetIntParam(SettingKey::kCockpitSize, step);
        Universe universe;
        // A split needs a best time to be compared with, and a gate that has just been touched.
        // The camera is put on the first gate and a tick of length zero registers the touch
        // without any race time passing.
        universe.GetCockpit().SetBestSplits(std::vector<int64_t>(8, 99000).data());
        universe.GetCamera()->SetPos(universe.GetWaypointPos(0));
        universe.Tick(0.0); // gate 1 touched: its split shows
        // Without a split on show its box would say nothing, and the overlap checks on it would
        // pass for no reason.
        ASSERT_TRUE(universe.GetCockpit().IsSplitShown());
        const int sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720}, {1366, 768},
                                {1920, 1080}, {2560, 1600}, {3840, 2160}, {640, 1200}, {3840, 480}};
        for (const auto& size : sizes) {
            const int W = size[0], H = size[1];
            universe.Render(W, H);
            const float instrumentSize = Cockpit::FittedInstrumentSize(W, H, universe.GetCockpit().GetSize());
            const CockpitBox box = Cockpit::CockpitInstrumentBox(W, H, instrumentSize);
            // Measured in the view where the text scale is 1, so the three heights differ through
            // the cockpit's size step alone.
            if (W == 1024 && H == 768)
                acountHeight[step] = BoxOf(universe.GetCockpit().GetWaypointOverlay()).h;
            EXPECT_GE(box.x0, 0.0f) << "step " << step << " at " << W << "x" << H;
            // The gate's marker keeps above the instruments.
            const float share = universe.GetCockpit().GetBottomShare(W, H);
            if (step == 0) {
                EXPECT_EQ(share, kMarkerBottomShare);
            }
            // The share is the part of the view kept free at the bottom. With a share of 0.2 in a
            // view 480 high the marker ends at 384, and the instruments must not begin above that.
            EXPECT_LE((1.0f - share) * float(H), box.y0) << "step " << step << " at " << W << "x" << H;
            EXPECT_LE(box.y1, float(H)) << "step " << step << " at " << W << "x" << H;
            const Rect instruments{int(box.x0), int(box.y0), int(box.x1 - box.x0), int(box.y1 - box.y0)};
            const std::pair<std::string, Rect> parts[] = {
                {"instruments", instruments},
                {"clock", BoxOf(universe.GetCockpit().GetTimerOverlay())},
                {"count", BoxOf(universe.GetCockpit().GetWaypointOverlay())},
                {"distance", BoxOf(universe.GetCockpit().GetDistanceOverlay())},
                {"split", BoxOf(universe.GetCockpit().GetSplitOverlay())},
            };
            // Compares each pair once by starting the inner loop after the outer index. The
            // instruments stand first in the list, so they are checked against all four read-outs.
            for (size_t i = 0; i < std::size(parts); ++i) {
                const Rect& a = parts[i].second;
                const std::string at =
                    " at " + std::to_string(W) + "x" + std::to_string(H) + " step " + std::to_string(step);
                EXPECT_GE(a.x, 0) << parts[i].first << at;
                EXPECT_LE(a.x + a.w, W) << parts[i].first << at;
                EXPECT_LE(a.y + a.h, H) << parts[i].first << at;
                for (size_t j = i + 1; j < std::size(parts); ++j) {
                    const Rect& b = parts[j].second;
                    const bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                    EXPECT_FALSE(overlap)
                        << parts[i].first << " and " << parts[j].first << " at " << W << "x" << H << " step " << step;
                }
            }
        }
    }
    GameSettings::SetIntParam(SettingKey::kCockpitSize, 0);
    // The larger steps are read at a glance: the gate count at 1024x768 is
    // about half as tall again, then twice (its box's margins stay).
    EXPECT_GE(acountHeight[1] * 10, acountHeight[0] * 13);
    // Whole-number forms of the ratios 1.3 and 1.7, set below the 1.5 and 2 of the text because
    // the margins do not grow. If the smallest step gives a height of 20, the others need at least
    // 26 and 34.
    EXPECT_GE(acountHeight[2] * 10, acountHeight[0] * 17);
}

// Everything of the world, a gate at the nose included, is drawn before
// the overlays: the pause screen's text reads the same over it as over sky.
TEST_F(MenuScreens, PauseScreenStandsOverANearGate)
{
    // The asteroids are removed so that, apart from the gate, nothing in the world can change the
    // pixels behind the text from one picture to the other.
    Universe universe;
    universe.ClearField();
    const TQ3Vector3D gate = universe.GetWaypointPos(0);
    // Just 0.9 from the gate along z. Seen from here the gate fills much of the view when faced,
    // and is out of sight when the ship looks the other way.
    const TQ3Vector3D eye = {gate.x, gate.y, gate.z + 0.9f};
    Menu* pmenu = Show(std::make_unique<MenuPaused>());
    universe.Pause();
    // Draws the world first and the menu over it, as in the game, and then reads the picture back.
    // glFinish waits until the drawing is complete.
    auto frameFacing = [&](const TQ3Vector3D& target) {
        rendertest::AimShip(&universe, eye, target);
        universe.Render(kWidth, kHeight);
        Frame(kWidth, kHeight);
        glFinish();
        return rendertest::ReadFrame(kWidth, kHeight);
    };
    // The picture facing away gives the text over plain sky and serves as the reference; the
    // second has the same menu over the gate.
    const rendertest::Frame away = frameFacing({eye.x, eye.y, eye.z + 5.0f});
    const rendertest::Frame atGate = frameFacing(gate);
    int cText = 0, cChanged = 0;
    for (int i = 0; i < pmenu->GetItemCount(); ++i) {
        if (ItemText(i).empty())
            continue;
        const Rect r = BoxOf(pmenu->GetItemOverlay(i));
        // Boxes count rows from the top and the picture that was read back counts them from the
        // bottom, hence kHeight - 1 - y.
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const rendertest::Rgb p = away.At(x, kHeight - 1 - y);
                // Text is picked out by colour: bright, with a red of at least 150, and close to
                // grey, its channels within 12 of each other. Dimmer pixels and the soft edges of
                // letters are left out.
                if (p.r < 150 || std::abs(p.r - p.g) > 12 || std::abs(p.g - p.b) > 12)
                    continue; // not a text pixel
                ++cText;
                const rendertest::Rgb q = atGate.At(x, kHeight - 1 - y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60)
                    ++cChanged;
            }
    }
    // Makes sure that enough text was found for the next check to mean anything. That check allows
    // fewer than one changed pixel in fifty: with 1000 text pixels, at most 19.
    ASSERT_GT(cText, 200);
    EXPECT_LT(cChanged, cText / 50) << "the gate shows through the menu's text";
    // The gate does fill the view behind the menu: the test sees it.
    int cGate = 0;
    // Looks at every fourth pixel both ways, 30000 samples in all, and counts the bright and
    // clearly coloured ones. If the gate were missing from the picture, the test above would pass
    // without testing anything.
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            const rendertest::Rgb q = atGate.At(x, y);
            if (q.r + q.g + q.b > 200 && (std::abs(q.r - q.g) > 60 || std::abs(q.g - q.b) > 60))
                ++cGate;
        }
    EXPECT_GT(cGate, 100);
}

// At 768 pixels high the sizes are the screens' own; twice as high, twice as
// large, rasterised at that size (the texture is the box, not stretched).
TEST_F(MenuScreens, TextScalesWithTheViewHeightAndStaysCrisp)
{
    Menu* pmenu = Show(std::make_unique<MenuOptions>());
    Universe universe;
    struct Case {
        int w, h;
        float scale;
    };
    // Filled by the first case and used by the last, so the 1024 x 768 view has to stay ahead of
    // the doubled one.
    Rect atOne{};
    // The 640 x 480 case shows that the scale does not go below 1: the text in a small window
    // keeps its own size instead of shrinking.
    for (const Case& c : {Case{1024, 768, 1.0f}, Case{640, 480, 1.0f}, Case{2048, 1536, 2.0f}}) {
        Frame(c.w, c.h);
        EXPECT_FLOAT_EQ(OverlayViewScale(c.w, c.h), c.scale);
        const Overlay* pitem = pmenu->GetItemOverlay(0);
        EXPECT_EQ(pitem->GetTexture()->string().attributes.fontSize, 20.0f * c.scale) << c.h;
        const Rect item = BoxOf(pitem);
        // Texture and box having the same size means one texel for each pixel, which is what keeps
        // the letters sharp. A stretched texture would have the right box and the wrong size here.
        EXPECT_EQ(pitem->GetTexture()->texSize().width, float(item.w)) << "drawn at its own size";
        EXPECT_EQ(pitem->GetTexture()->texSize().height, float(item.h));
        EXPECT_EQ(BoxOf(pmenu->GetItemOverlay(1)).y - item.y, int(40 * c.scale)) << c.h;
        if (c.w == 1024) {
            atOne = item;
        } else if (c.scale == 2.0f) {
            EXPECT_NEAR(item.h, 2 * atOne.h, 2) << "boxes grow with the text";
        }

        // The cockpit's texts follow the same scale as the menus, from base sizes of 20 and 12.
        universe.Render(c.w, c.h);
        EXPECT_EQ(universe.GetCockpit().GetTimerOverlay()->GetTexture()->string().attributes.fontSize, 20.0f * c.scale);
        EXPECT_EQ(universe.GetCockpit().GetWaypointOverlay()->GetTexture()->string().attributes.fontSize,
                  12.0f * c.scale);
    }
}

// Back on a screen by keys, the item it was left by is lit again, so a
// player stepping in and out of screens never walks down from the top;
// an item that deletes something is never the one lit on entering.
TEST_F(MenuScreens, KeysComeBackToTheItemTheScreenWasLeftBy)
{
    // A route run by keys, and what must be lit where it ends. The items are item numbers of
    // successive screens, so each is read on the screen opened by the one before.
    struct Case {
        const char* what;
        std::vector<int> route; // items run by keys from the main menu
        const char* klass;      // where the route ends
        int iLit;
    };
    const Case cases[] = {
        {"options and back", {MenuMain::kOptions, MenuOptions::kBackToMainMenu}, "MenuMain", MenuMain::kOptions},
        {"graphics and back",
         {MenuMain::kOptions, MenuOptions::kGraphics, MenuGraphics::kBack},
         "MenuOptions",
         MenuOptions::kGraphics},
        {"sound, back, back",
         {MenuMain::kOptions, MenuOptions::kSound, MenuSound::kBack, MenuOptions::kBackToMainMenu},
         "MenuMain",
         MenuMain::kOptions},
        {"sound, then options again",
         {MenuMain::kOptions, MenuOptions::kSound, MenuSound::kBack},
         "MenuOptions",
         MenuOptions::kSound},
        {"keys and back",
         {MenuMain::kOptions, MenuOptions::kMouseKeyboard, MenuKeyboard::kBack},
         "MenuOptions",
         MenuOptions::kMouseKeyboard},
        {"credits and back", {MenuMain::kCredits, MenuCredits::kBack}, "MenuMain", MenuMain::kCredits},
        {"records and back", {MenuMain::kRecords, MenuRecords::kiBack}, "MenuMain", MenuMain::kRecords},
        {"best times and back",
         {MenuMain::kViewBestTimes, MenuFastestTimes::kMainMenu},
         "MenuMain",
         MenuMain::kViewBestTimes},
        // Clearing the times is never lit first, even when the screen was left by it.
        {"best times", {MenuMain::kViewBestTimes}, "MenuFastestTimes", MenuFastestTimes::kMainMenu},
        {"times cleared",
         {MenuMain::kViewBestTimes, MenuFastestTimes::kClearTimes, MenuFastestTimes::kClearTimes},
         "MenuFastestTimes",
         MenuFastestTimes::kMainMenu},
    };
    StoreRaceTimes({95, 0, 0, 0, 0});
    StartGame();
    for (const Case& c : cases) {
        // What was left by which item is remembered beyond the life of a screen, so without this
        // the case before would decide what is lit in the next.
        Menu::ForgetItemsLeftBy();
        Menu::SetKeysLead(true);
        Show(std::make_unique<MenuMain>());
        for (int iItem : c.route) {
            Menu* pmenu = Menu::GetCurrent();
            // Steps down until the wanted item is lit, with no more presses than there are items.
            // An item the keys cannot reach therefore ends in the assertion below and not in an
            // endless loop.
            for (int k = 0; k < pmenu->GetItemCount() && pmenu->GetHoverIndex() != iItem; ++k)
                PressKey(KeyCode::kDownArrow);
            ASSERT_EQ(pmenu->GetHoverIndex(), iItem) << c.what;
            PressKey(KeyCode::kReturn);
        }
        EXPECT_EQ(ScreenClass(Menu::GetCurrent()), c.klass) << c.what;
        EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), c.iLit) << c.what;
    }
}

// The end screen opens with "Retry This Field" lit whoever led, so Return
// races the same field at once; the retry key does the same there, and the
// pause screen names that key.
TEST_F(MenuScreens, TheEndScreenRetriesTheFieldAtOnce)
{
    StartGame();
    const struct {
        const char* what;
        bool fKeysLead;
        unsigned short key;
    } cases[] = {
        {"Return after the pointer", false, KeyCode::kReturn},
        {"Return after keys", true, KeyCode::kReturn},
        {"the retry key", false, 'r'},
    };
    // The pointer-led case matters most: other screens open unlit after the pointer, while this
    // one must still have the retry line lit.
    for (const auto& c : cases) {
        RaceResult result;
        result.seed = 4242;
        result.ms = 80000;
        Menu::SetKeysLead(c.fKeysLead);
        Show(std::make_unique<MenuEndGame>(80, result));
        EXPECT_EQ(ItemText(MenuEndGame::kRetryField), "Retry This Field");
        EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), MenuEndGame::kRetryField) << c.what;
        PressKey(c.key);
        // No menu, the racing state and the same seed together mean that the field was started
        // again at once, without a screen in between.
        EXPECT_EQ(Menu::GetCurrent(), nullptr) << c.what;
        EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing) << c.what;
        EXPECT_EQ(Game::pGame->GetRaceSeed(), 4242u) << c.what;
        // Ends the race just started, so that the next case does not begin from a running one.
        Game::pGame->SwitchToState(kGameStateMenu);
    }
    Show(std::make_unique<MenuPaused>());
    // The pause screen only tells which key retries. The line is information and takes no click.
    EXPECT_EQ(ItemText(MenuPaused::kRetryLine), "Retry: r starts this field again");
    EXPECT_FALSE(Menu::GetCurrent()->DoesItemReactToMouse(MenuPaused::kRetryLine));
}

// A record kept at half density stays on the Records screen whatever the
// density set now, with the code's letter, and races at its own density.
TEST_F(MenuScreens, RecordsListEveryDensityWithItsLetter)
{
    StartGame();
    RecordStore store;
    FieldRecord run;
    run.bestMs = 100000;
    run.date = "2026-12-18";
    run.attempts = 1;
    run.finishes = 1;
    // Different seeds at different densities, with equal times, so the two rows can be told apart
    // by their codes.
    ASSERT_TRUE(store.Offer(11, StandardFieldSettings(FieldDensity::kHalf), run));
    ASSERT_TRUE(store.Offer(12, StandardFieldSettings(FieldDensity::kNormal), run));
    // The density set now must make no difference: both rounds have to list both records.
    for (float density : {0.5f, 0.25f}) {
        GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, density);
        MenuRecords* precords = Show(std::make_unique<MenuRecords>());
        ASSERT_EQ(precords->GetRecordCount(), 2) << density;
        std::set<std::string> codes;
        // The code is the part of the row before the first space. Gathering the codes in a set
        // leaves the order of the two rows open, as their times are equal.
        for (int iRow = 0; iRow < 2; ++iRow)
            codes.insert(
                ItemText(MenuRecords::kiFirstRow + iRow).substr(0, ItemText(MenuRecords::kiFirstRow + iRow).find(' ')));
        EXPECT_EQ(codes, (std::set<std::string>{FieldCodeForDisplay(11, FieldDensity::kHalf),
                                                FieldCodeForDisplay(12, FieldDensity::kNormal)}))
            << density;
    }
    GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, 0.5f);
    MenuRecords* precords = Show(std::make_unique<MenuRecords>());
    // Finds the half-density record by its seed, since either row may hold it. The setting is at
    // normal density at this point, so a race at half density can have got it only from the
    // record.
    const int iHalf = precords->GetRowSeed(0) == 11 ? 0 : 1;
    Click(MenuRecords::kiFirstRow + iHalf);
    EXPECT_EQ(Game::pGame->GetRaceSeed(), 11u);
    EXPECT_EQ(FieldDensityOf(Game::pGame->GetRaceSettings()), FieldDensity::kHalf);
}

// A field's fastest runs, from its Records row: each with its time, medal
// and date, fastest first; Back returns to the row's page.
TEST_F(MenuScreens, RecordsShowAFieldsFastestRuns)
{
    StartGame();
    RecordStore store;
    const FieldSettings settings = StandardFieldSettings(FieldDensity::kNormal);
    // Gives the field its par first, as the medals of the runs are worked out from it.
    ASSERT_TRUE(store.Update(21, settings, [](FieldRecord* precord, bool) {
        precord->par.ms = 100000;
        for (int i = 0; i < kRaceGateCount; ++i)
            precord->par.splitsMs[i] = 12500 * (i + 1);
    }));
    // Offered out of order, so the list can come out fastest first only if it is sorted. The
    // 100000 run alone has the later date, which shows that each row keeps its own date.
    for (int64_t ms : {130000, 100000, 124000}) {
        FieldRecord run;
        run.bestMs = ms;
        run.date = ms == 100000 ? "2027-01-03" : "2027-01-02";
        for (int i = 0; i < kRaceGateCount; ++i)
            run.splitsMs[i] = ms * (i + 1) / kRaceGateCount;
        store.Offer(21, settings, run);
    }
    // A par flown from the shell alone is no row, nor one that an earlier
    // release kept as a record of its own: that one moves aside.
    ASSERT_TRUE(store.Update(22, settings, [](FieldRecord* precord, bool) { precord->par.fNone = true; }));
    FieldRecord parOnly;
    parOnly.par.fNone = true;
    {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the records screen looks for it.
        std::ofstream(store.PathFor(23, settings)) << RecordStore::ToText(23, settings, parOnly);
    }
    MenuRecords* precords = Show(std::make_unique<MenuRecords>());
    // Three fields have something stored and one has runs. Building the screen is also what moves
    // the par-only record aside: its old file is gone, yet loading that field still finds the par.
    ASSERT_EQ(precords->GetRecordCount(), 1);
    EXPECT_FALSE(std::ifstream(store.PathFor(23, settings)).good());
    FieldRecord setAside;
    ASSERT_TRUE(store.Load(23, settings, &setAside));
    EXPECT_TRUE(setAside.par.fNone);
    EXPECT_EQ(ItemText(MenuRecords::kiRuns), "Fastest Runs of " + FieldCodeForDisplay(21));
    // Where the board has ranked the player, the row says so after the medal.
    FieldRecord record;
    ASSERT_TRUE(store.Load(21, settings, &record));
    // A search with rfind limited to position 0 asks whether the row begins with this text; what
    // follows in the row is left open.
    EXPECT_EQ(RecordLine(21, record, FieldDensity::kNormal, 3)
                  .rfind(FieldCodeForDisplay(21) + "   1:40.00 Pilot · rank 3   ", 0),
              0u)
        << RecordLine(21, record, FieldDensity::kNormal, 3);
    Click(MenuRecords::kiRuns);
    auto* pruns = dynamic_cast<MenuRecordRuns*>(Menu::GetCurrent());
    ASSERT_NE(pruns, nullptr);
    ASSERT_EQ(pruns->GetRunCount(), 3);
    // The medals follow from the par of 100000 ms: 100000 matches it, 124000 lies within a quarter
    // over it and is Gold, and 130000 lies beyond that and is Silver.
    EXPECT_EQ(ItemText(MenuRecordRuns::kiFirstRun), "1.   1:40.00   Pilot   2027-01-03");
    EXPECT_EQ(ItemText(MenuRecordRuns::kiFirstRun + 1), "2.   2:04.00   Gold   2027-01-02");
    EXPECT_EQ(ItemText(MenuRecordRuns::kiFirstRun + 2), "3.   2:10.00   Silver   2027-01-02");
    EXPECT_EQ(ItemText(MenuRecordRuns::kiFirstRun + 3), "");
    EXPECT_EQ(ItemText(MenuRecordRuns::kiPar).rfind("Par 1:40.00", 0), 0u) << ItemText(MenuRecordRuns::kiPar);
    // Both earlier screen pointers are out of use by now, as each change of screen replaced the
    // menu. The same field's line must be back on the records screen.
    Click(MenuRecordRuns::kiBack);
    ASSERT_NE(dynamic_cast<MenuRecords*>(Menu::GetCurrent()), nullptr);
    EXPECT_EQ(ItemText(MenuRecords::kiRuns), "Fastest Runs of " + FieldCodeForDisplay(21));
}

// The start card says what is raced: the field, the day of a Daily Field,
// the replay raced against with its time, the par and the medals.
TEST_F(MenuScreens, TheStartCardSaysWhatIsRaced)
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    const uint32_t daily = DailySeed(year, month, day);
    FieldPar par;
    par.ms = 165200;
    // A rival time of 0 means that nobody is raced against, and the line ends after the field.
    // With a time but no name the rival is called a replay.
    const struct {
        uint32_t seed;
        int64_t rivalMs;
        std::string rivalName;
        std::string first;
    } cases[] = {
        {7, 0, "", "Field: " + FieldCodeForDisplay(7)},
        {daily, 0, "", "Field: " + FieldCodeForDisplay(daily) + "   Daily " + IsoDateText(year, month, day)},
        {7, 131290, "", "Field: " + FieldCodeForDisplay(7) + "   vs. replay 2:11.29"},
        {7, 131290, "Ana Lía", "Field: " + FieldCodeForDisplay(7) + "   vs. Ana Lía 2:11.29"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = StartCardLines(c.seed, par, c.rivalMs, c.rivalName);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], c.first);
        EXPECT_EQ(lines[1], "Par 2:45.20   (match it for the pilot medal)");
        // The medals are multiples of the par of 165200 ms: Gold 1.25 times, 206500 or 3:26.50,
        // Silver 1.6 times, 264320 or 4:24.32, and Bronze 3 times, 495600 or 8:15.60.
        EXPECT_EQ(lines[2], "Gold 3:26.50   Silver 4:24.32   Bronze 8:15.60");
    }
}

// The replay viewer's badge: its speed, held or not, and the pilot's name
// when the file carries one.
TEST_F(MenuScreens, TheReplayBadgeNamesItsPilotWhenKnown)
{
    const struct {
        const char* pilot;
        bool fHeld;
        const char* shown;
    } cases[] = {
        {"", false, "Replay x1/4"},
        {"", true, "Replay x1/4, paused"},
        {"Ana Lía", false, "Replay of Ana Lía x1/4"},
        {"Ana Lía", true, "Replay of Ana Lía x1/4, paused"},
    };
    // The speed is handed over as finished text and shown after an x; being held adds the word at
    // the end whether or not there is a name.
    for (const auto& c : cases)
        EXPECT_EQ(ReplayBadgeText(c.pilot, "1/4", c.fHeld), c.shown);
}

// Help turns its pages by its items and by keys; each page has its heading,
// its four lines and its picture, drawn under the lines and clear of them.
TEST_F(MenuScreens, HelpTurnsItsPagesEachWithItsPicture)
{
    MenuHelp* phelp = Show(std::make_unique<MenuHelp>());
    EXPECT_STREQ(phelp->GetScreenTitleOverlay()->GetString(), "Help");
    // A set, so that its size at the end equals the number of pages only if no two pages share a
    // heading.
    std::set<std::string> headings;
    for (int iPage = 0; iPage < MenuHelp::kcPages; ++iPage) {
        EXPECT_EQ(phelp->GetPage(), iPage);
        headings.insert(ItemText(MenuHelp::kHeading));
        for (int i = 0; i < MenuHelp::kcLines; ++i)
            EXPECT_FALSE(ItemText(MenuHelp::kFirstLine + i).empty()) << iPage << " line " << i;
        for (const auto& size : {std::make_pair(640, 480), std::make_pair(1920, 1080)}) {
            Frame(size.first, size.second);
            int x, y, s;
            // The picture is a square, given by its upper left corner and its side. It is placed
            // by the frame just drawn, so it is asked for again at each size.
            phelp->GetPictureBox(&x, &y, &s);
            EXPECT_GT(s, 20) << iPage;
            for (int i = 0; i < phelp->GetItemCount(); ++i) {
                if (ItemText(i).empty())
                    continue;
                const Rect r = BoxOf(phelp->GetItemOverlay(i));
                EXPECT_FALSE(r.x < x + s && x < r.x + r.w && r.y < y + s && y < r.y + r.h)
                    << "page " << iPage << " item " << i << " covers the picture";
            }
        }
        // Returns to the default view before the click on the next page, so that the item's place
        // and the click belong to the same layout.
        Frame();
        // A page line without a neighbour to turn to is blank: the first page has no way back and
        // the last none onward.
        EXPECT_EQ(ItemText(MenuHelp::kPreviousPage).empty(), iPage == 0);
        EXPECT_EQ(ItemText(MenuHelp::kNextPage).empty(), iPage + 1 == MenuHelp::kcPages);
        if (iPage + 1 < MenuHelp::kcPages)
            Click(MenuHelp::kNextPage);
    }
    EXPECT_EQ(headings.size(), size_t(MenuHelp::kcPages));
    EXPECT_EQ(ItemText(MenuHelp::kHeading), "Field codes and the Daily Field (5 of 5)");
    // From the last page, index 4, one step back gives 3. Of the two steps forward the second has
    // nowhere to go, so the page stays at 4 and does not wrap.
    PressKey(KeyCode::kPageUp);
    EXPECT_EQ(phelp->GetPage(), 3);
    PressKey(KeyCode::kPageDown);
    PressKey(KeyCode::kPageDown);
    EXPECT_EQ(phelp->GetPage(), 4) << "no page after the last";
}

// The Player Name row takes the name typed, Backspace removing a whole
// character, until Return keeps it or Esc keeps the old one; every key goes
// to the name meanwhile, the arrows and Esc too.
// The name is typed by one rule on both screens that edit it, the board's:
// letters and digits of any script, '.', '_', '-', single spaces between
// words, at most 24 characters.
TEST_F(MenuScreens, BothNameRowsTypeByTheBoardsRule)
{
    // The first row loses the doubled space and the exclamation mark, the second its outer spaces
    // and the signs that are not allowed, and the third its last two letters, as 26 are cut to 24.
    // The string literals are split because a hex escape would swallow the 'a' that follows it.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Ana  Mar\xC3\xAD"
         "a!",
         "Ana Mar\xC3\xAD"
         "a"},
        {" x<y>/z.1_2-3 ", "xyz.1_2-3"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {"\xE5\xA4\xAA\xE9\x83\x8E", "\xE5\xA4\xAA\xE9\x83\x8E"},
    };
    for (int iScreen = 0; iScreen < 2; ++iScreen)
        for (const auto& c : cases) {
            int iItem;
            if (iScreen == 0) {
                Show(std::make_unique<MenuOptions>());
                iItem = MenuOptions::kPlayerName;
            } else {
                Show(std::make_unique<MenuOnline>());
                iItem = MenuOnline::kName;
            }
            Click(iItem);
            // More presses than the 24 characters a name may have, so the name kept from the case
            // before is gone before typing starts. Those on an empty row must do no harm.
            for (int i = 0; i < 40; ++i)
                PressKey(KeyCode::kBackspace);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(c.typed);
            unsigned codePoint = 0;
            // Sends the text one character at a time, as a keyboard would, moving on by the number
            // of bytes each one took. A key event carries 16 bits, so a character tried here has
            // to fit into them.
            for (int cb; *p != 0 && (cb = DecodeUtf8(p, &codePoint)) > 0; p += cb)
                PressKey((unsigned short)codePoint);
            PressKey(KeyCode::kReturn);
            char name[256];
            GameSettings::GetStringParam(SettingKey::kPlayerName, name, sizeof name);
            EXPECT_STREQ(name, c.stored) << "screen " << iScreen << " typed '" << c.typed << "'";
            EXPECT_EQ(PlayerName(), c.stored);
        }
    GameSettings::SetStringParam(SettingKey::kPlayerName, "");
}

// The three cases are one continuous session: the first leaves the name half typed, the second
// finishes it, and the third starts anew and gives up. USER is replaced meanwhile, so that the
// expected first name does not depend on who runs the test.
TEST_F(MenuScreens, PlayerNameIsTypedIntoItsRow)
{
    const char* szUser = std::getenv("USER");
    // Copied at once, because changing the variable may overwrite the memory the pointer from
    // getenv leads to. Later the pointer is only compared with null.
    const std::string user = szUser != nullptr ? szUser : "";
    setenv("USER", "pilot", 1);
    Show(std::make_unique<MenuOptions>());
    EXPECT_EQ(ItemText(MenuOptions::kPlayerName), "Player Name:  pilot") << "the login name at first";
    struct Case {
        std::vector<unsigned short> keys;
        const char* shown; // after the last key
        const char* stored;
    };
    // Five Backspaces remove "pilot" and the letters follow; the Down arrow goes to the name and
    // changes nothing. The underscore marks the typing place, and nothing is stored yet. In the
    // second case one Backspace takes away the accented letter whole, although it is two bytes
    // long.
    const Case cases[] = {
        {{KeyCode::kBackspace, KeyCode::kBackspace, KeyCode::kBackspace, KeyCode::kBackspace, KeyCode::kBackspace, 'A',
          'n', 0xE9, KeyCode::kDownArrow},
         "Player Name:  An\xC3\xA9_",
         ""},
        {{KeyCode::kBackspace, 'a', KeyCode::kReturn}, "Player Name:  Ana", "Ana"},
        {{'x', 'y', KeyCode::kEscape}, "Player Name:  Ana", "Ana"},
    };
    for (const Case& c : cases) {
        // Clicks only when no name is being typed, so the second case goes on with the text the
        // first one left open.
        if (!static_cast<MenuOptions*>(Menu::GetCurrent())->IsNameBeingTyped())
            Click(MenuOptions::kPlayerName);
        for (unsigned short key : c.keys)
            PressKey(key);
        EXPECT_EQ(ItemText(MenuOptions::kPlayerName), c.shown);
        char name[64];
        GameSettings::GetStringParam(SettingKey::kPlayerName, name, sizeof name);
        EXPECT_STREQ(name, c.stored);
        EXPECT_EQ(ScreenClass(Menu::GetCurrent()), "MenuOptions") << "Esc ends the typing, not the screen";
    }
    EXPECT_EQ(PlayerName(), "Ana");
    // Puts the environment back as it was, including the case where the variable was not set at
    // all, since it belongs to the whole process and later tests read it too.
    if (szUser != nullptr)
        setenv("USER", user.c_str(), 1);
    else
        unsetenv("USER");
}
