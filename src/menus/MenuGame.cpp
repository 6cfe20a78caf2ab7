// SPDX-License-Identifier: MIT
#include "menus/MenuGame.h"

#include "audio/GameMusic.h"
#include "audio/GameSound.h"
#include "core/Game.h"
#include "gfx/Overlay.h"
#include "menus/ControlsCard.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuText.h"
#include "menus/RaceTimes.h"
#include "platform/Host.h"
#include "race/FieldCode.h"
#include "race/RaceTime.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdio>
#include <string>

// Builds the main, pause, race-end, best-times, options, graphics, sound and credits screens and
// carries out their clicks. Each constructor fills item lines by number and MouseUp tests the same
// numbers, so the two must change together. A click switches the game's state, puts another menu
// in place of the current one, or stores a setting and rewrites its own line. The graphics and
// sound screens keep no copy of their settings: they read the store whenever they write a line. An
// action that replaces or clears the current menu must not use that menu's members afterwards.
static const int kcRaceTimes = 5;

// Both end the action that calls them: the menu running it is deleted.
static void RaceAndClearMenu()
{
    // Start Race, Continue Race and Restart Race all arrive here with the same call, so whether a
    // race begins or resumes is not decided here.
    Game::pGame->SwitchToState(kGameStateRacing);
    Menu::ClearCurrent();
}

// Also the last step of its action: a new race on the given field.
static void RaceFieldAndClearMenu(uint32_t seed, const FieldSettings& settings)
{
    Game::pGame->RaceField(seed, settings);
    Menu::ClearCurrent();
}

// The field's code as a line the player can read out: the seed and, when
// the race's settings are not the default, its density or "custom" mark.
static std::string FieldLine(uint32_t seed)
{
    // With no game there are no race settings to ask, so the density falls back to normal and a
    // menu can still be built.
    const FieldDensity density = Game::pGame ? FieldDensityOf(Game::pGame->GetRaceSettings()) : FieldDensity::kNormal;
    return MenuString("Field: ") + FieldCodeForDisplay(seed, density);
}

// The Daily Field's date: the UTC calendar, so it is the same race for
// everyone at the same moment.
static std::string DailyDateText()
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    return IsoDateText(year, month, day);
}

// The end-of-race screen's list of splits is set a little smaller than the
// items, so that eight lines fit beside them.
static const int knSplitFontSize = 16;

// Leaves the racing or paused state first, then puts a new main menu in place of the caller's.
// Callers return right after it, as their own menu is no longer the current one.
static void BackToMainMenu()
{
    Game::pGame->SwitchToState(kGameStateMenu);
    Menu::SetCurrent(new MenuMain());
}

// ---------------------------------------------------------------- main menu

static void SetBoxText(Overlay* poverlay, const char* szEnglish)
{
    // Callers pass the English text, marked with N_ for the translators, and the lookup happens
    // here at run time. A text that is already translated must not come this way, or it would be
    // looked up a second time.
    poverlay->SetString(MenuItemText(MenuString(szEnglish).c_str()).c_str());
}

// Six items, 0 to 5, and four overlays for the texts around them. The overlays are made at 0, 0
// and get their real places in Reposition; the destructor deletes them.
MenuMain::MenuMain()
    : Menu(0, 0, 6, kszMenuFont, knMenuFontSize)
{
    m_poverlayTitle = new Overlay(0, 0, 2 * knMenuFontSize, kszMenuFont);
    m_poverlayByline = new Overlay(0, 0, 12, kszMenuFont);
    m_poverlayNews = new Overlay(0, 0, 13, kszMenuFont);
    m_poverlayEntry = new Overlay(0, 0, 13, kszMenuFont);

    SetBoxText(m_poverlayTitle, N_("Vortlane"));
    SetBoxText(m_poverlayByline, N_("by the Vortlane developers"));
    SetBoxText(m_poverlayNews, N_("News and updates: see the README file that comes with the game"));
    SetBoxText(m_poverlayEntry,
               N_("Vortlane is built from source, images, sounds and music included: the README tells more"));

    m_poverlayByline->SetBorderColor(0, 0, 0, 0);
    m_poverlayNews->SetBorderColor(0, 0, 0, 0);
    m_poverlayNews->SetTextColor(1.0f, 0.4f, 0.4f, 1.0f);
    m_poverlayEntry->SetBorderColor(0, 0, 0, 0);
    m_poverlayEntry->SetTextColor(1.0f, 0.4f, 0.4f, 1.0f);

    SetItemText(0, MenuString("Start Race").c_str());
    SetItemText(1, MenuString("View Best Times").c_str());
    SetItemText(2, MenuString("Options").c_str());
    SetItemText(3, MenuString("Credits").c_str());
    SetItemText(4, (MenuString("Daily Field") + "  " + DailyDateText()).c_str());
    SetItemText(5, MenuString("Quit").c_str());
    m_iBackItem = kNoBackItem; // the first screen: Esc leads nowhere, least of all to Quit
}

MenuMain::~MenuMain()
{
    delete m_poverlayTitle;
    delete m_poverlayByline;
    delete m_poverlayNews;
    delete m_poverlayEntry;
}

bool MenuMain::MouseUp(int iItem)
{
    switch (iItem) {
    case 0:
        RaceAndClearMenu();
        return true;
    case 1:
        Menu::SetCurrent(new MenuFastestTimes());
        return true;
    case 2:
        Menu::SetCurrent(new MenuOptions());
        return true;
    case 3:
        Menu::SetCurrent(new MenuCredits());
        return true;
    case 4: {
        // The default field settings, whatever the player's own density.
        int year, month, day;
        // The date is read again at the click, so a menu left open past midnight UTC starts the
        // new day's field.
        UtcDate(&year, &month, &day);
        RaceFieldAndClearMenu(DailySeed(year, month, day), StandardFieldSettings(FieldDensity::kNormal));
        return true;
    }
    case 5:
        // Settings are already on disk; the host ends its loop cleanly.
        RequestQuit();
        return true;
    default:
        return false;
    }
}

// Works from the outside in: the overlays are fitted and moved first, then the measured boxes of
// the byline and the news line bound the column of items. At height 720 the title goes to 144, the
// news line to 648 and the entry line to 684.
void MenuMain::Reposition(int width, int height)
{
    const float scale = OverlayViewScale(width, height);
    Overlay* const apoverlay[] = {m_poverlayTitle, m_poverlayByline, m_poverlayNews, m_poverlayEntry};
    // Fitting comes before the measuring below, which would otherwise return the boxes of the
    // previous view size.
    for (Overlay* poverlay : apoverlay)
        poverlay->FitToView(width, height);
    m_poverlayTitle->MoveTo(width / 2, height / 5);
    m_poverlayByline->MoveTo(width / 2, height / 5 + int(3 * knMenuFontSize * scale));
    m_poverlayNews->MoveTo(width / 8, int(height * 9.0 / 10.0));
    m_poverlayEntry->MoveTo(width / 8, int(height * 9.5 / 10.0));
    // The items stay between the byline and the news line.
    int x, y, w, h;
    m_poverlayByline->GetDimensions(&x, &y, &w, &h);
    // The byline's lower edge has to be saved here, because the next call reuses y and h. When
    // LayOutColumn runs, y is the top of the news line and serves as the column's lower bound.
    const int yTop = y + h;
    m_poverlayNews->GetDimensions(&x, &y, &w, &h);
    LayOutColumn(width / 2, height / 2, width, height, yTop, y);
}

void MenuMain::Render(int width, int height)
{
    m_poverlayTitle->Render(width, height);
    m_poverlayByline->Render(width, height);
    m_poverlayNews->Render(width, height);
    m_poverlayEntry->Render(width, height);
    Menu::Render(width, height);
}

// --------------------------------------------------------------- pause menu

// Under the items and the field line: a spacer, then the controls card.
static const int kiPausedFirstCardLine = 6;
static const int kcPausedCardLines = 3;

// Nine items: 0 to 2 are the buttons, 4 is the field line and 6 to 8 hold the controls card, while
// 3 and 5 stay blank as spacers. Without a game the seed shown is 0 and the card is the one for
// racing.
MenuPaused::MenuPaused()
    : Menu(0, 0, kiPausedFirstCardLine + kcPausedCardLines, kszMenuFont, knMenuFontSize)
{
    SetItemText(0, MenuString("Continue Race").c_str());
    SetItemText(1, MenuString("Main Menu").c_str());
    SetItemText(2, MenuString("Race This Field Again").c_str());
    SetItemText(4, FieldLine(Game::pGame ? Game::pGame->GetRaceSeed() : 0).c_str());
    const std::vector<std::string> card =
        Game::pGame && Game::pGame->IsReplaying() ? ReplayControlsCardLines() : ControlsCardLines();
    // Stops at whichever ends first, the three lines reserved or the card itself. A longer card is
    // cut and a shorter one leaves blank lines, but no index passes the last item.
    for (int i = 0; i < kcPausedCardLines && i < int(card.size()); ++i)
        SetItemText(kiPausedFirstCardLine + i, card[size_t(i)].c_str());
    m_iBackItem = 0; // Esc resumes, as the pause key does
}

// Keeps the field line and the card from acting as buttons. Another button needs both this bound
// and a case in MouseUp.
bool MenuPaused::DoesItemReactToMouse(int iItem) const { return iItem <= 2; }

// The cockpit's instruments and clock take the bottom eighth of the view.
static const float kPausedColumnBottom = 0.87f;

void MenuPaused::Reposition(int width, int height)
{
    // No title stands above these items, so the column may begin at the top of the view. At height
    // 720 its lower bound is 626.
    LayOutColumn(width / 2, height / 2, width, height, 0, int(height * kPausedColumnBottom));
}

MenuPaused::~MenuPaused() = default;

bool MenuPaused::MouseUp(int iItem)
{
    switch (iItem) {
    case 0:
        RaceAndClearMenu();
        return true;
    case 1:
        // Only leaving for the main menu stops the track here; the other two actions go back to
        // racing and leave the music alone.
        GameMusic::StopTrack();
        BackToMainMenu();
        return true;
    case 2:
        // Seed and settings both come from the paused race, since the same seed at another density
        // would not be the same field.
        RaceFieldAndClearMenu(Game::pGame->GetRaceSeed(), Game::pGame->GetRaceSettings());
        return true;
    default:
        return false;
    }
}

// ----------------------------------------------------------- end-race menu

static const char* const kaszRankWords[kcRaceTimes] = {
    // TRANSLATORS: each rank word ends the line "Your time is ranked: ".
    N_("FIRST"), N_("SECOND"), N_("THIRD"), N_("FOURTH"), N_("FIFTH"),
};

// For a caller that knows whole seconds only: 83 becomes 83000 ms, multiplied in 64 bits, and the
// seed is the game's current one, or 0 without a game. The other fields of the result keep their
// defaults.
MenuEndGame::MenuEndGame(int secondsRace)
    : MenuEndGame(secondsRace, RaceResult{Game::pGame ? Game::pGame->GetRaceSeed() : 0u, secondsRace * int64_t(1000)})
{}

// Items 0 and 1 show the time and its rank or a replay note, 3 to 5 are the buttons, 6 and 7 the
// exact time and the field line; 2 stays blank. A race that is not a replay is ranked and stored
// from here, so build this menu once per race. The overlays for the splits come last, because a
// race without them returns early.
MenuEndGame::MenuEndGame(int secondsRace, const RaceResult& result)
    : Menu(0, 0, 8, kszMenuFont, knMenuFontSize),
      m_seed(result.seed)
{
    char sz[kcchMenuItemMax + 1];
    // 65 seconds gives "1:05", the seconds padded to two digits. The format is a translated text
    // of unknown length, so snprintf cuts whatever does not fit in sz.
    std::snprintf(sz, sizeof sz, MenuString("Total Time: %d:%02d").c_str(), secondsRace / 60, secondsRace % 60);
    SetItemText(0, sz);

    // A replayed race is nobody's new time.
    if (result.fReplayEnded)
        SetItemText(1, MenuString("Replay ended").c_str());
    else if (result.fReplay)
        SetItemText(1, MenuString("Replay finished").c_str());
    else
        RankRaceTime(secondsRace);

    SetItemText(3, MenuString("Restart Race").c_str());
    SetItemText(4, MenuString("Main Menu").c_str());
    SetItemText(5, MenuString("Race This Field Again").c_str());
    // Esc acts as Main Menu here, not as a resume: the race is over.
    m_iBackItem = 4;
    // This line grows in steps: the time, the difference to the best when there was one, the
    // replay's time, and perhaps the note on a new best.
    std::string exact = MenuString("Exact Time: ") + FormatRaceTime(result.ms);
    if (result.fHadBest)
        exact += "   " + FormatRaceDelta(result.ms, result.bestMs);
    if (result.fVsReplay) {
        char szVs[kcchMenuItemMax + 1];
        // In a race against a replay, bestMs holds the replay's time, so the difference added
        // above and the time printed here speak of the same opponent.
        std::snprintf(szVs, sizeof szVs, MenuString("vs. replay %s").c_str(), FormatRaceTime(result.bestMs).c_str());
        exact += std::string(" ") + szVs;
    }
    // Against a replay the exact line is long already: a new best of the
    // player's own goes on the field line.
    std::string field = FieldLine(result.seed);
    // A new best is announced only where an earlier one existed to be beaten. The conditional
    // picks one of the two strings itself, not a copy, so the note is appended in place.
    if (result.fNewBest && result.fHadBest)
        (result.fVsReplay ? field : exact) += "   " + MenuString("New best on this field!");
    SetItemText(6, exact.c_str());
    SetItemText(7, field.c_str());

    // A race run through the gates has its splits: the list beside the items.
    if (result.asplitMs[kRaceGateCount - 1] <= 0)
        return;
    // From here on every slot is filled: the heading in 0 and gate i, counted from zero, in i + 1.
    // The list is thus either complete or all null, and Reposition counts on that when it tests
    // just the last slot.
    m_apoverlaySplit[0] = new Overlay(0, 0, knSplitFontSize, kszMenuFont);
    m_apoverlaySplit[0]->SetBorderColor(0, 0, 0, 0);
    SetBoxText(m_apoverlaySplit[0], N_("Splits"));
    for (int i = 0; i < kRaceGateCount; ++i) {
        Overlay* poverlay = new Overlay(0, 0, knSplitFontSize, kszMenuFont);
        poverlay->SetBorderColor(0, 0, 0, 0);
        char szGate[16];
        std::snprintf(szGate, sizeof szGate, "%d   ", i + 1);
        std::string line = MenuString("Gate ") + szGate + FormatRaceTime(result.asplitMs[i]);
        if (result.fHadBest) {
            line += "   " + FormatRaceDelta(result.asplitMs[i], result.abestSplitMs[i]);
            // A split under the best one is green and one over it red, so 20500 ms against 21000
            // ms shows green. An equal split keeps the overlay's own colour.
            if (result.asplitMs[i] < result.abestSplitMs[i])
                poverlay->SetTextColor(0.3f, 1.0f, 0.3f, 1.0f);
            else if (result.asplitMs[i] > result.abestSplitMs[i])
                poverlay->SetTextColor(1.0f, 0.3f, 0.3f, 1.0f);
        }
        // The line was put together from translated pieces, so it goes straight to MenuItemText
        // and not through SetBoxText, which would translate it again.
        poverlay->SetString(MenuItemText(line.c_str()).c_str());
        m_apoverlaySplit[i + 1] = poverlay;
    }
}

// Enters the time in the store and shows the place it took. A negative slot means it is not among
// the five best, and the rank line then stays blank. The constructor skips this call for replays,
// which must not enter the list.
void MenuEndGame::RankRaceTime(int secondsRace)
{
    const int iSlot = RankRaceTimeInStore(secondsRace, kcRaceTimes);
    if (iSlot >= 0) {
        // The slot indexes the rank words directly, 0 reading FIRST. The table and the store share
        // kcRaceTimes, so a longer list needs more words too.
        std::string line = MenuString("Your time is ranked: ") + MenuString(kaszRankWords[iSlot]);
        SetItemText(1, line.c_str());
    }
}

MenuEndGame::~MenuEndGame()
{
    for (Overlay* poverlay : m_apoverlaySplit)
        delete poverlay;
}

const Overlay* MenuEndGame::GetSplitOverlay(int iLine) const
{
    return iLine >= 0 && iLine < kcSplitLines ? m_apoverlaySplit[iLine] : nullptr;
}

void MenuEndGame::Reposition(int width, int height)
{
    // The base lays out the items first, because the list takes its starting height from
    // m_yOrigin.
    Menu::Reposition(width, height);
    // The splits stand left of the items, their first line level with the
    // first item, or higher where the list would leave the view.
    const float scale = OverlayViewScale(width, height);
    // A type size of 16 gives a pitch of 24, and at scale 1.5 the pitch below becomes 36. It is
    // cut to whole pixels once, so all lines stand equally far apart.
    const int pitchAtOne = knSplitFontSize * 3 / 2; // whole pixels at scale 1
    const int pitch = int(pitchAtOne * scale);
    int yFirst = m_yOrigin;
    // Every line is fitted before the last one is measured, as the height read below depends on
    // the view's scale.
    for (int i = 0; i < kcSplitLines; ++i)
        if (m_apoverlaySplit[i] != nullptr)
            m_apoverlaySplit[i]->FitToView(width, height);
    // The last line is the first to leave the view at the bottom, so its height decides for the
    // whole list.
    if (m_apoverlaySplit[kcSplitLines - 1] != nullptr) {
        int x, y, w, h;
        m_apoverlaySplit[kcSplitLines - 1]->GetDimensions(&x, &y, &w, &h);
        const int yLast = height - int(kFitMargin * scale) - h;
        // Moves the whole list up just enough for the last line to end above the margin. With
        // eight lines and a pitch of 24, the last starts 168 below the first; if yLast is 600, a
        // yFirst of 450 becomes 432, while 400 stays.
        if (yFirst + pitch * (kcSplitLines - 1) > yLast)
            yFirst = yLast - pitch * (kcSplitLines - 1);
    }
    for (int i = 0; i < kcSplitLines; ++i)
        if (m_apoverlaySplit[i] != nullptr)
            m_apoverlaySplit[i]->MoveTo(width / 10, yFirst + pitch * i);
}

void MenuEndGame::Render(int width, int height)
{
    // The slots are null after a race without splits, and then only the items are drawn.
    for (Overlay* poverlay : m_apoverlaySplit)
        if (poverlay != nullptr)
            poverlay->Render(width, height);
    Menu::Render(width, height);
}

// Items 3 to 5 are the buttons; the time and rank above them and the two lines below only inform.
bool MenuEndGame::DoesItemReactToMouse(int iItem) const { return iItem > 2 && iItem <= 5; }

bool MenuEndGame::MouseUp(int iItem)
{
    switch (iItem) {
    case 3:
        RaceAndClearMenu();
        return true;
    case 4:
        BackToMainMenu();
        return true;
    case 5:
        // The seed was kept from the result, but the settings are asked of the game, which must
        // therefore still hold those of the finished race.
        RaceFieldAndClearMenu(m_seed, Game::pGame->GetRaceSettings());
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------- fastest times

MenuFastestTimes::MenuFastestTimes()
    : Menu(0, 0, 8, kszMenuFont, knMenuFontSize)
{
    int aTimes[kcRaceTimes];
    ReadRaceTimes(aTimes, kcRaceTimes);

    bool fAnyShown = false;
    for (int i = 0; i < kcRaceTimes; ++i) {
        const int v = aTimes[i];
        // Line i belongs to place i, so an empty place leaves a gap and moves nothing up. 125
        // seconds in the first place reads "#1:  2:05".
        if (v > 0) {
            char sz[64];
            std::snprintf(sz, sizeof sz, "#%d:  %d:%02d", i + 1, v / 60, v % 60);
            SetItemText(i, sz);
            fAnyShown = true;
        }
    }
    // The notice borrows the line of the third place, which is free because no time was shown.
    if (!fAnyShown)
        SetItemText(2, MenuString("(No race times recorded yet)").c_str());

    SetItemText(6, MenuString("Clear Fastest Times").c_str());
    SetItemText(7, MenuString("Main Menu").c_str());
}

MenuFastestTimes::~MenuFastestTimes() = default;

// Items 6 and 7 are the two buttons; the five places and the blank line under them do not react.
bool MenuFastestTimes::DoesItemReactToMouse(int iItem) const { return iItem > 5; }

bool MenuFastestTimes::MouseUp(int iItem)
{
    switch (iItem) {
    case 6: {
        const int aZeros[kcRaceTimes] = {};
        // Zeros are what the constructor takes for empty places, so the store keeps its length of
        // five and no separate mark for "cleared" is needed.
        GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, aZeros, kcRaceTimes);
        // Building the menu again blanks the old lines and brings up the notice, with no second
        // way of drawing the list. This must stay the last step.
        Menu::SetCurrent(new MenuFastestTimes());
        return true;
    }
    case 7:
        BackToMainMenu();
        return true;
    default:
        return false;
    }
}

// ------------------------------------------------------------ options menu

MenuOptions::MenuOptions()
    : Menu(0, 0, 4, kszMenuFont, knMenuFontSize)
{
    SetItemText(0, MenuString("Graphics").c_str());
    SetItemText(1, MenuString("Mouse, Keyboard").c_str());
    SetItemText(2, MenuString("Sound").c_str());
    SetItemText(3, MenuString("Back to Main Menu").c_str());
}

MenuOptions::~MenuOptions() = default;

// Each screen is built at the click, so it shows the settings as they are stored at that moment.
bool MenuOptions::MouseUp(int iItem)
{
    switch (iItem) {
    case 0:
        Menu::SetCurrent(new MenuGraphics());
        return true;
    case 1:
        Menu::SetCurrent(new MenuKeyboard());
        return true;
    case 2:
        Menu::SetCurrent(new MenuSound());
        return true;
    case 3:
        Menu::SetCurrent(new MenuMain());
        return true;
    default:
        return false;
    }
}

// Label (ending in two blanks) followed directly by the level word; the
// translations keep the two blanks.
static std::string SettingText(const char* szLabel, const ContextWord& level)
{
    // The label is looked up by its text alone, the level word together with its context.
    return MenuString(szLabel) + MenuString(level);
}

// Each cycling setting: the stored value picks a level, which gives both the
// word shown and the value a click stores next. Each word carries what it
// describes, so that a language can make it agree (msgctxt).
static const ContextWord kaViewDistanceWords[3] = {NC_("view distance", "LOW"), NC_("view distance", "NORMAL"),
                                                   NC_("view distance", "HIGH")};
static const ContextWord kaAsteroidDetailWords[3] = {NC_("asteroid detail", "LOW"), NC_("asteroid detail", "NORMAL"),
                                                     NC_("asteroid detail", "HIGH")};
// Shared by the ghost and the ship light, where any stored value other than 0 counts as on.
static const ContextWord kOn = NC_("switch", "ON");
static const ContextWord kOff = NC_("switch", "OFF");

// Below 50 is LOW, from 50 to just under 65 NORMAL, and from 65 on HIGH, so a stored value between
// the usual ones still finds a word.
static int ViewDistanceLevel(float fogEnd) { return fogEnd < 50 ? 0 : fogEnd < 65 ? 1 : 2; }
// Indexed by the present level, and each value must fall in the band of the next one: 50 is
// NORMAL, 65 is HIGH, 40 is LOW again. As 50 and 65 lie right on the bounds, the comparisons above
// must stay strict; with <= a click on LOW would store 50 and still read LOW.
static const float kaflViewDistanceNext[3] = {50.0f, 65.0f, 40.0f};

// Here the bounds belong to the lower level: up to 6 is LOW, 7 and 8 are NORMAL, 9 and above HIGH.
static int AsteroidDetailLevel(int smoothness) { return smoothness <= 6 ? 0 : smoothness <= 8 ? 1 : 2; }
// The same cycle as for the view distance: LOW stores 7, NORMAL stores 9 and HIGH stores 5, each
// of which reads as the next level.
static const int kaiAsteroidDetailNext[3] = {7, 9, 5};

// A click stores either 0.5 or 0.25, both exact as floats, so a stored 0.5 is sure to count as
// full.
static bool IsFullDensity(float density) { return density >= 0.5f; }

// ----------------------------------------------------------- graphics menu

// The ghost's and the ship light's items follow the classic settings and
// the spacer, just before "Back to Options".
static const int kiGraphicsGhost = 4;
static const int kiGraphicsShipLight = 5;
static const int kiGraphicsBack = 6;

// The lines are written by the same method that rewrites them after a click, so an opened menu and
// a changed one cannot word a setting differently. Item 3 is never set and forms the spacer.
MenuGraphics::MenuGraphics()
    : Menu(0, 0, 7, kszMenuFont, knMenuFontSize)
{
    SetStringForItem(0);
    SetStringForItem(1);
    SetStringForItem(2);
    SetStringForItem(kiGraphicsGhost);
    SetStringForItem(kiGraphicsShipLight);
    SetItemText(kiGraphicsBack, MenuString("Back to Options").c_str());
}

MenuGraphics::~MenuGraphics() = default;

// Takes the value from the store, not from the caller, so a change must be stored before this is
// called. An item without a setting returns early, which keeps it from being overwritten with an
// empty text.
void MenuGraphics::SetStringForItem(int iItem)
{
    std::string text;
    switch (iItem) {
    case 0:
        text =
            SettingText(N_("View Distance:  "),
                        kaViewDistanceWords[ViewDistanceLevel(GameSettings::GetFloatParam(SettingKey::kFogEndHigh))]);
        break;
    case 1:
        text = SettingText(
            N_("Asteroid Detail:  "),
            kaAsteroidDetailWords[AsteroidDetailLevel(GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness))]);
        break;
    case 2:
        text = SettingText(N_("Asteroid Density:  "),
                           IsFullDensity(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter))
                               ? NC_("asteroid density", "NORMAL")
                               : NC_("asteroid density", "HALF"));
        break;
    case kiGraphicsGhost:
        text = SettingText(N_("Ghost:  "), GameSettings::GetIntParam(SettingKey::kGhost) != 0 ? kOn : kOff);
        break;
    case kiGraphicsShipLight:
        text = SettingText(N_("Ship Light:  "), GameSettings::GetIntParam(SettingKey::kShipLight) != 0 ? kOn : kOff);
        break;
    default:
        return;
    }
    SetItemText(iItem, text.c_str());
}

// Reads the stored value, finds its level, stores the value for the next level and rewrites the
// line. A view distance of 40 is level 0, so 50 is stored and NORMAL shown; the next clicks store
// 65 and 40.
void MenuGraphics::RotateSetting(int iItem)
{
    switch (iItem) {
    case 0:
        GameSettings::SetFloatParam(
            SettingKey::kFogEndHigh,
            kaflViewDistanceNext[ViewDistanceLevel(GameSettings::GetFloatParam(SettingKey::kFogEndHigh))]);
        break;
    case 1:
        GameSettings::SetIntParam(
            SettingKey::kAsteroidsSmoothness,
            kaiAsteroidDetailNext[AsteroidDetailLevel(GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness))]);
        break;
    case 2: {
        // Half density also pushes the near fog out, as the two go together.
        const bool fHalfNext = IsFullDensity(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter));
        // fHalfNext is the state after the click and was read before either value changes. Full
        // density stores 0.25 with a near fog of 30, half density stores 0.5 with 20.
        GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, fHalfNext ? 0.25f : 0.5f);
        GameSettings::SetFloatParam(SettingKey::kFogEndLow, fHalfNext ? 30.0f : 20.0f);
        break;
    }
    case kiGraphicsGhost:
        GameSettings::SetIntParam(SettingKey::kGhost, GameSettings::GetIntParam(SettingKey::kGhost) != 0 ? 0 : 1);
        break;
    case kiGraphicsShipLight:
        GameSettings::SetIntParam(SettingKey::kShipLight,
                                  GameSettings::GetIntParam(SettingKey::kShipLight) != 0 ? 0 : 1);
        break;
    default:
        break;
    }
    SetStringForItem(iItem);
}

bool MenuGraphics::MouseUp(int iItem)
{
    // Item 3, the spacer, is left out on purpose of this test and ends at the final false, as an
    // unknown index does.
    if ((iItem >= 0 && iItem <= 2) || iItem == kiGraphicsGhost || iItem == kiGraphicsShipLight) {
        RotateSetting(iItem);
        return true;
    }
    if (iItem == kiGraphicsBack) {
        Menu::SetCurrent(new MenuOptions());
        return true;
    }
    return false;
}

// -------------------------------------------------------------- sound menu

static int MusicLevel(float volume) { return volume == 0.0f ? 0 : volume < 0.5f ? 1 : volume < 1.0f ? 2 : 3; }
static const ContextWord kaMusicWords[4] = {NC_("music volume", "OFF"), NC_("music volume", "SOFT"),
                                            NC_("music volume", "MEDIUM"), NC_("music volume", "LOUD")};
// Indexed by the present level: OFF goes to 0.2, SOFT to 0.5, MEDIUM to 1.0 and LOUD to 0.
// MusicLevel counts 0.5 as MEDIUM and 1.0 as LOUD already, so each click moves on by one word. OFF
// is matched by equality and needs an exact zero in the store.
static const float kaflMusicNext[4] = {0.2f, 0.5f, 1.0f, 0.0f};

// Item 2 is never set and separates the two settings from the way back.
MenuSound::MenuSound()
    : Menu(0, 0, 4, kszMenuFont, knMenuFontSize)
{
    SetStringForItem(0);
    SetStringForItem(1);
    SetItemText(3, MenuString("Back to Options").c_str());
}

MenuSound::~MenuSound() = default;

void MenuSound::SetStringForItem(int iItem)
{
    std::string text;
    switch (iItem) {
    case 0:
        // Sound effects have two states on this screen: any volume other than exactly zero reads
        // ON.
        text = SettingText(N_("Sound Volume:  "), GameSettings::GetFloatParam(SettingKey::kSoundVolume) == 0.0f
                                                      ? NC_("sound effects", "OFF")
                                                      : NC_("sound effects", "ON"));
        break;
    case 1:
        text = SettingText(N_("Music Volume:  "),
                           kaMusicWords[MusicLevel(GameSettings::GetFloatParam(SettingKey::kMusicVolume))]);
        break;
    default:
        return;
    }
    SetItemText(iItem, text.c_str());
}

void MenuSound::RotateSetting(int iItem)
{
    switch (iItem) {
    case 0: {
        // Takes effect at once: the click sound of this click already obeys it.
        const bool fOn = GameSettings::GetFloatParam(SettingKey::kSoundVolume) == 0.0f;
        // fOn is the state being switched to. A stored volume in between, such as 0.4, counts as
        // on: the first click stores 0 and the second 1.0, not 0.4.
        GameSound::SetVolume(fOn);
        GameSettings::SetFloatParam(SettingKey::kSoundVolume, fOn ? 1.0f : 0.0f);
        break;
    }
    case 1:
        // The next race applies the stored volume when its music starts.
        GameSettings::SetFloatParam(SettingKey::kMusicVolume,
                                    kaflMusicNext[MusicLevel(GameSettings::GetFloatParam(SettingKey::kMusicVolume))]);
        break;
    default:
        break;
    }
    // Comes after the store is written, because the line's text is read back from there.
    SetStringForItem(iItem);
}

bool MenuSound::MouseUp(int iItem)
{
    if (iItem == 0 || iItem == 1) {
        RotateSetting(iItem);
        return true;
    }
    if (iItem == 3) {
        Menu::SetCurrent(new MenuOptions());
        return true;
    }
    return false;
}

// ------------------------------------------------------------ credits menu

// Indented lines start with five blanks, which their translations keep.
static const char* const kaszCreditLines[16] = {
    N_("Conception, design and programming by the Vortlane developers"),
    N_(" * News and updates: see the README file that comes with the game"),
    N_("Sound effects made by Vortlane's own asset generator, from source"),
    N_("Application icon and images made by Vortlane's own asset generator"),
    N_("Thanks also to:"),
    N_("     SDL2, SDL2_mixer and SDL2_ttf, for the window, input, sound and text"),
    N_("     Mesa for OpenGL, and FreeType and fontconfig for the fonts"),
    N_("     libjpeg-turbo, LAME and libsndfile, for the image, music and sound files"),
    N_("     nlohmann-json for the settings file, and GoogleTest for the tests"),
    N_("Music composed by Vortlane's own asset generator:"),
    nullptr, // the four track lines come from the music's own table
    nullptr,
    nullptr,
    nullptr,
    N_("And special thanks to my wife and children, for their love and support."),
    N_("Back to Main Menu"),
};
// Must match the first null in the table, after ten lines of text. Adding or removing a line above
// moves this index and kiCreditsBack, and changes the count of 16 used by the table, the
// constructor and its loop.
static const int kiCreditsFirstTrack = 10;
static const int kiCreditsBack = 15;

// Sixteen lines have to fit in the view, so the type size is 13 here and not knMenuFontSize.
MenuCredits::MenuCredits()
    : Menu(0, 0, 16, kszMenuFont, 13)
{
    for (int i = 0; i < 16; ++i) {
        if (kaszCreditLines[i]) {
            SetItemText(i, MenuString(kaszCreditLines[i]).c_str());
            continue;
        }
        // A null entry stands for a track line, items 10 to 13 giving tracks 0 to 3. The nulls
        // must stay together from kiCreditsFirstTrack on, since one placed earlier would give a
        // negative index.
        const int iTrack = i - kiCreditsFirstTrack;
        char szLine[kcchMenuItemMax + 1];
        // TRANSLATORS: %s is a music track's title; put it in your language's quotes.
        std::snprintf(szLine, sizeof szLine,
                      MenuString("     '%s' by the Vortlane asset generator - see the README").c_str(),
                      MenuString(GameMusic::aMusicFile[iTrack].szTitle).c_str());
        SetItemText(i, szLine);
    }
}

MenuCredits::~MenuCredits() = default;

// The credits are plain text; only the last line is a button.
bool MenuCredits::DoesItemReactToMouse(int iItem) const { return iItem == kiCreditsBack; }

bool MenuCredits::MouseUp(int iItem)
{
    if (iItem != kiCreditsBack)
        return false;
    Menu::SetCurrent(new MenuMain());
    return true;
}

// Starts from a point near the top left, 128, 120 in a view of 1280 by 720, where the main and
// pause menus pass the centre. No other text bounds the column, so it may use the full height.
void MenuCredits::Reposition(int width, int height) { LayOutColumn(width / 10, height / 6, width, height, 0, height); }
