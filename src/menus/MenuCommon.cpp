// SPDX-License-Identifier: MIT
#include "menus/MenuCommon.h"

#include "core/Game.h"
#include "text/Overlay.h"
#include "menus/MenuMain.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "race/FieldCode.h"
#include "race/RaceTime.h"

#include <cstdio>

// Gives the menu screens their shared exits and text lines. The exits switch the game's state or
// start the race first and only then clear or replace the current menu, since that deletes the
// menu whose action is still running. The daily race and its date text both take the day from
// UtcDate.
void RaceAndClearMenu()
{
    Game::pGame->SwitchToState(kGameStateRacing);
    Menu::ClearCurrent();
}

void RaceFieldAndClearMenu(uint32_t seed, const FieldSettings& settings)
{
    Game::pGame->RaceField(seed, settings);
    Menu::ClearCurrent();
}

void RaceDailyFieldAndClearMenu()
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    RaceFieldAndClearMenu(DailySeed(year, month, day), StandardFieldSettings(FieldDensity::kNormal));
}

std::string DailyDateText()
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    return IsoDateText(year, month, day);
}

// Clamps at both ends: 1 gives 2, and with eight gates 9 gives 8.
int PracticeGateWithin(int iGate) { return iGate < 2 ? 2 : (iGate > kRaceGateCount ? kRaceGateCount : iGate); }

std::string PractiseFromGateText(int iGate)
{
    // A translation too long for the buffer is cut to kcchMenuItemMax bytes.
    char sz[kcchMenuItemMax + 1];
    // TRANSLATORS: %d is the gate (2 to 8); Left and Right change it.
    std::snprintf(sz, sizeof sz, MenuString("Practise From Gate %d").c_str(), iGate);
    return sz;
}

void BackToMainMenu()
{
    Game::pGame->SwitchToState(kGameStateMenu);
    Menu::SetCurrent(std::make_unique<MenuMain>());
}

std::string FieldLine(uint32_t seed)
{
    // Without a game the density falls back to kNormal.
    const FieldDensity density = Game::pGame ? FieldDensityOf(Game::pGame->GetRaceSettings()) : FieldDensity::kNormal;
    return FieldCodeLine(seed, FieldCodeForDisplay(seed, density));
}

void SetBoxText(Overlay* poverlay, const char* szEnglish)
{
    poverlay->SetString(MenuItemText(MenuString(szEnglish).c_str()).c_str());
}
