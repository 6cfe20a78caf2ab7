// SPDX-License-Identifier: MIT
#include "menus/MenuEndGame.h"

#include "core/Game.h"
#include "text/Overlay.h"
#include "menus/MenuCommon.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "menus/RaceTimes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdio>
#include <string>

// The list of splits is set a little smaller than the items, so that eight
// lines fit beside them.
static const int knSplitFontSize = 16;

static const char* const kaszRankWords[kcRaceTimes] = {
    // TRANSLATORS: each rank word ends the line "Your time is ranked: ".
    N_("FIRST"), N_("SECOND"), N_("THIRD"), N_("FOURTH"), N_("FIFTH"),
};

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
        SetItemText(kRank, MenuString("Replay ended").c_str());
    else if (result.fReplay)
        SetItemText(kRank, MenuString("Replay finished").c_str());
    else if (result.fPractice)
        SetItemText(kRank, MenuString("Practice run: not recorded").c_str());
    else
        RankRaceTime(secondsRace);

    SetItemText(kRestartRace, MenuString("Restart Race").c_str());
    SetItemText(kMainMenu, MenuString("Main Menu").c_str());
    SetItemText(kRaceFieldAgain, MenuString("Race This Field Again").c_str());
    m_iBackItem = kMainMenu;
    std::string exact = MenuString("Exact Time: ") + FormatRaceTime(result.ms);
    if (result.fHadBest)
        exact += "   " + FormatRaceDelta(result.ms, result.bestMs);
    if (result.fVsReplay) {
        char szVs[kcchMenuItemMax + 1];
        std::snprintf(szVs, sizeof szVs, MenuString("vs. replay %s").c_str(), FormatRaceTime(result.bestMs).c_str());
        exact += std::string(" ") + szVs;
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
        char szGate[16];
        std::snprintf(szGate, sizeof szGate, "%d   ", i + 1);
        std::string line = MenuString("Gate ") + szGate + FormatRaceTime(result.asplitMs[i]);
        if (result.fHadBest) {
            line += "   " + FormatRaceDelta(result.asplitMs[i], result.abestSplitMs[i]);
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
}

void MenuEndGame::RankRaceTime(int secondsRace)
{
    const int iSlot = RankRaceTimeInStore(secondsRace, kcRaceTimes);
    if (iSlot >= 0) {
        std::string line = MenuString("Your time is ranked: ") + MenuString(kaszRankWords[iSlot]);
        SetItemText(kRank, line.c_str());
    }
}

MenuEndGame::~MenuEndGame() = default;

const Overlay* MenuEndGame::GetSplitOverlay(int iLine) const
{
    return iLine >= 0 && iLine < kcSplitLines ? m_apoverlaySplit[iLine].get() : nullptr;
}

void MenuEndGame::Reposition(int width, int height)
{
    Menu::Reposition(width, height);
    // The splits stand left of the items, their first line level with the
    // first item, or higher where the list would leave the view.
    const float scale = OverlayViewScale(width, height);
    const int pitchAtOne = knSplitFontSize * 3 / 2; // whole pixels at scale 1
    const int pitch = int(pitchAtOne * scale);
    int yFirst = m_yOrigin;
    for (const auto& poverlay : m_apoverlaySplit)
        if (poverlay != nullptr)
            poverlay->FitToView(width, height);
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

void MenuEndGame::Render(int width, int height)
{
    for (const auto& poverlay : m_apoverlaySplit)
        if (poverlay != nullptr)
            poverlay->Render(width, height);
    Menu::Render(width, height);
}

bool MenuEndGame::DoesItemReactToMouse(int iItem) const { return iItem >= kRestartRace && iItem <= kRaceFieldAgain; }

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
        RaceFieldAndClearMenu(m_seed, Game::pGame->GetRaceSettings());
        return true;
    default:
        return false;
    }
}
