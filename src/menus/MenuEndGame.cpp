// SPDX-License-Identifier: MIT
#include "menus/MenuEndGame.h"

#include "core/Game.h"
#include "text/Overlay.h"
#include "menus/MenuCommon.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "menus/RaceTimes.h"
#include "online/BoardLink.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <cstdio>
#include <string>

// The list of splits is set a little smaller than the items, so that eight
// lines fit beside them.
static const int knSplitFontSize = 16;

// Indexed by the slot a new time takes, 0 being FIRST. The size is the list length given to the
// ranking, so both change together.
static const char* const kaszRankWords[kcRaceTimes] = {
    // TRANSLATORS: each rank word fills the line "Your time is ranked: %s".
    N_("FIRST"), N_("SECOND"), N_("THIRD"), N_("FOURTH"), N_("FIFTH"),
};

// For a caller with whole seconds only: 83 becomes 83000 ms, multiplied in 64 bits so that a large
// value does not overflow an int. Without a game the seed is 0.
MenuEndGame::MenuEndGame(int secondsRace)
    : MenuEndGame(secondsRace, RaceResult{Game::pGame ? Game::pGame->GetRaceSeed() : 0u, secondsRace * int64_t(1000)})
{}

MenuEndGame::MenuEndGame(int secondsRace, const RaceResult& result)
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize),
      m_seed(result.seed)
{
    char sz[kcchMenuItemMax + 1];
    std::snprintf(sz, sizeof sz, MenuString("Total Time: %d:%02d").c_str(), secondsRace / 60, secondsRace % 60);
    SetItemText(kTotalTime, sz);

    // A replayed race is nobody's new time.
    if (result.fReplayEnded)
        SetItemText(kRank, MenuString("Replay stopped before the finish").c_str());
    else if (result.fReplay)
        SetItemText(kRank, MenuString("Replay reached the finish").c_str());
    else if (result.fPractice)
        SetItemText(kRank, MenuString("Practice run: not recorded").c_str());
    else
        RankRaceTime(secondsRace);

    SetItemText(kRestartRace, MenuString("Restart Race").c_str());
    SetItemText(kMainMenu, MenuString("Main Menu").c_str());
    SetItemText(kRaceFieldAgain, MenuString("Race This Field Again").c_str());
    SetItemText(kRetryField, MenuString("Retry This Field").c_str());
    LightFirst(kRetryField);
    m_iBackItem = kMainMenu;
    // TRANSLATORS: %s is the race's time to the hundredth.
    std::string exact = Formatted(MenuString("Exact Time: %s"), MenuRaceTime(result.ms));
    if (result.fHadBest)
        exact += "   " + MenuRaceDelta(result.ms, result.bestMs);
    if (result.fVsReplay && !result.rivalName.empty()) {
        // TRANSLATORS: %s is the board's player whose ghost was raced, then its time.
        exact += " " + Formatted(MenuString("vs. %s %s"), result.rivalName, MenuRaceTime(result.bestMs));
    } else if (result.fVsReplay) {
        exact += " " + Formatted(MenuString("vs. replay %s"), MenuRaceTime(result.bestMs));
    }
    // Against a replay the exact line is long already: a new best of the
    // player's own goes on the field line.
    std::string field = FieldLine(result.seed);
    if (result.fNewBest && result.fHadBest)
        (result.fVsReplay ? field : exact) += "   " + MenuString("New best on this field!");
    SetItemText(kExactTime, exact.c_str());
    SetItemText(kFieldLine, field.c_str());
    if (!result.fReplay && !result.fPractice) {
        SetItemText(kMedal, MenuItemText(MedalResultLine(result).c_str()).c_str());
        SetItemText(kBestPossible, MenuItemText(BestPossibleLine(result).c_str()).c_str());
        ShowBoardLine();
    }

    // A race run through the gates has its splits: the list beside the items.
    if (result.asplitMs[kRaceGateCount - 1] <= 0)
        return;
    m_apoverlaySplit[0] = std::make_unique<Overlay>(0, 0, knSplitFontSize, kszMenuFont);
    m_apoverlaySplit[0]->SetBorderColor(0, 0, 0, 0);
    SetBoxText(m_apoverlaySplit[0].get(), N_("Splits"));
    for (int i = 0; i < kRaceGateCount; ++i) {
        auto poverlay = std::make_unique<Overlay>(0, 0, knSplitFontSize, kszMenuFont);
        poverlay->SetBorderColor(0, 0, 0, 0);
        char szGate[kcchMenuItemMax + 1];
        // TRANSLATORS: %d is the gate's number, 1 to 8.
        std::snprintf(szGate, sizeof szGate, MenuString("Gate %d").c_str(), i + 1);
        std::string line = std::string(szGate) + "   " + MenuRaceTime(result.asplitMs[i]);
        if (result.fHadBest) {
            line += "   " + MenuRaceDelta(result.asplitMs[i], result.abestSplitMs[i]);
            if (result.asplitMs[i] != result.abestSplitMs[i]) {
                float rgba[4];
                SplitDeltaColour(result.asplitMs[i], result.abestSplitMs[i],
                                 GameSettings::GetIntParam(SettingKey::kSplitColours), rgba);
                poverlay->SetTextColor(rgba[0], rgba[1], rgba[2], rgba[3]);
            }
        }
        poverlay->SetString(MenuItemText(line.c_str()).c_str());
        m_apoverlaySplit[i + 1] = std::move(poverlay);
    }
    for (const auto& poverlay : m_apoverlaySplit)
        AddOwnBox(poverlay.get());
}

void MenuEndGame::RankRaceTime(int secondsRace)
{
    const int iSlot = RankRaceTimeInStore(secondsRace, kcRaceTimes);
    if (iSlot >= 0) {
        SetItemText(kRank, Formatted(MenuString("Your time is ranked: %s"), MenuString(kaszRankWords[iSlot])).c_str());
    }
}

MenuEndGame::~MenuEndGame() = default;

// Gives nullptr for an index outside the list, and for each line when the race had no splits.
const Overlay* MenuEndGame::GetSplitOverlay(int iLine) const
{
    return iLine >= 0 && iLine < kcSplitLines ? m_apoverlaySplit[iLine].get() : nullptr;
}

void MenuEndGame::Reposition(int width, int height)
{
    const float scale = OverlayViewScale(width, height);
    int splitsRight = 0;
    for (const auto& poverlay : m_apoverlaySplit)
        if (poverlay != nullptr) {
            poverlay->FitToView(width, height);
            int x, y, w, h;
            poverlay->GetDimensions(&x, &y, &w, &h);
            splitsRight = std::max(splitsRight, width / 10 + w);
        }
    if (splitsRight == 0) {
        Menu::Reposition(width, height);
    } else {
        // The items keep right of the splits: a long line is set smaller
        // rather than moved over them.
        const int x = std::max(width / 2, splitsRight + int(knSplitFontSize * scale));
        LayOutColumn(x, height / 2, width, height, 0, height, width - x - int(kFitMargin * scale));
    }
    // The splits stand left of the items, their first line level with the
    // first item, or higher where the list would leave the view.
    const int pitchAtOne = knSplitFontSize * 3 / 2; // whole pixels at scale 1
    const int pitch = int(pitchAtOne * scale);
    int yFirst = m_yOrigin;
    if (m_apoverlaySplit[kcSplitLines - 1] != nullptr) {
        int x, y, w, h;
        m_apoverlaySplit[kcSplitLines - 1]->GetDimensions(&x, &y, &w, &h);
        const int yLast = height - int(kFitMargin * scale) - h;
        if (yFirst + pitch * (kcSplitLines - 1) > yLast)
            yFirst = yLast - pitch * (kcSplitLines - 1);
    }
    for (int i = 0; i < kcSplitLines; ++i)
        if (m_apoverlaySplit[i] != nullptr)
            m_apoverlaySplit[i]->MoveTo(width / 10, yFirst + pitch * i);
}

void MenuEndGame::ShowBoardLine()
{
    if (Game::pGame == nullptr)
        return;
    const std::string& line = Game::pGame->GetBoard().LastRunStatus();
    if (line == m_boardLine)
        return;
    m_boardLine = line;
    // Setting the text has the column laid out again before the next frame.
    SetItemText(kBoardLine, MenuItemText(line.c_str()).c_str());
}

void MenuEndGame::Render(int width, int height)
{
    if (!m_boardLine.empty())
        ShowBoardLine();
    for (const auto& poverlay : m_apoverlaySplit)
        if (poverlay != nullptr)
            poverlay->Render(width, height);
    Menu::Render(width, height);
}

bool MenuEndGame::DoesItemReactToMouse(int iItem) const
{
    return (iItem >= kRestartRace && iItem <= kRaceFieldAgain) || iItem == kRetryField;
}

bool MenuEndGame::KeyDown(unsigned short ch)
{
    if (ch == 0 || ch != GameSettings::GetUniCharParam(SettingKey::kKeyRetry))
        return false;
    RaceFieldAndClearMenu(m_seed, Game::pGame->GetRaceSettings());
    return true;
}

bool MenuEndGame::MouseUp(int iItem)
{
    switch (iItem) {
    case kRestartRace:
        RaceAndClearMenu();
        return true;
    case kMainMenu:
        BackToMainMenu();
        return true;
    case kRaceFieldAgain:
    case kRetryField:
        RaceFieldAndClearMenu(m_seed, Game::pGame->GetRaceSettings());
        return true;
    default:
        return false;
    }
}
