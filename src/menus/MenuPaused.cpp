// SPDX-License-Identifier: MIT
#include "menus/MenuPaused.h"

#include "menus/BoardLines.h"

#include "audio/GameMusic.h"
#include "core/Game.h"
#include "core/RaceSession.h"
#include "gfx/FlatDraw.h"
#include "menus/ControlsCard.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuCommon.h"
#include "menus/MenuText.h"
#include "menus/ParText.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/KeyCodes.h"

#include <cstdio>
#include <string>
#include <vector>

MenuPaused::MenuPaused()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetItemText(kContinueRace, MenuString("Continue Race").c_str());
    SetItemText(kMainMenu, MenuString("Main Menu").c_str());
    SetItemText(kRaceFieldAgain, MenuString("Race This Field Again").c_str());
    SetItemText(kFieldLine, FieldLine(Game::pGame ? Game::pGame->GetRaceSeed() : 0).c_str());
    const std::vector<std::string> card =
        Game::pGame && Game::pGame->IsReplaying() ? ReplayControlsCardLines() : ControlsCardLines();
    for (int i = 0; i < kcCardLines && i < int(card.size()); ++i)
        SetItemText(kFirstCardLine + i, card[size_t(i)].c_str());
    if (const RaceSession* psession = Game::pGame ? Game::pGame->GetRaceSession() : nullptr)
        SetItemText(kParLine, MenuItemText(ParMedalsLine(psession->GetPar()).c_str()).c_str());
    if (Game::pGame == nullptr || !Game::pGame->IsReplaying()) {
        const std::string key = KeyName(GameSettings::GetUniCharParam(SettingKey::kKeyRetry));
        char sz[kcchMenuItemMax + 1];
        // TRANSLATORS: %s is the key that starts the race again on the same field.
        std::snprintf(sz, sizeof sz, MenuString("Retry: %s starts this field again").c_str(), key.c_str());
        SetItemText(kRetryLine, sz);
    }
    m_iBackItem = kContinueRace; // Esc resumes, as the pause key does
    // From the gate the ship is heading for (or the one practised), so the
    // leg being flown is the one practised.
    if (Game::pGame != nullptr && !Game::pGame->IsReplaying()) {
        m_iPracticeGate = Game::pGame->GetPracticeGateOffered();
        SetItemText(kPractiseFromGate, PractiseFromGateText(m_iPracticeGate).c_str());
    }
}

bool MenuPaused::KeyDown(unsigned short ch)
{
    if (m_iPracticeGate > 0 && GetHoverIndex() == kPractiseFromGate &&
        (ch == KeyCode::kLeftArrow || ch == KeyCode::kRightArrow)) {
        m_iPracticeGate = PracticeGateWithin(m_iPracticeGate + (ch == KeyCode::kRightArrow ? 1 : -1));
        SetItemText(kPractiseFromGate, PractiseFromGateText(m_iPracticeGate).c_str());
        return true;
    }
    return Menu::KeyDown(ch);
}

MenuPaused::~MenuPaused() = default;

bool MenuPaused::DoesItemReactToMouse(int iItem) const
{
    return iItem <= kRaceFieldAgain || (iItem == kPractiseFromGate && m_iPracticeGate > 0);
}

// The cockpit's instruments and clock take the bottom eighth of the view.
static const float kPausedColumnBottom = 0.87f;

void MenuPaused::Reposition(int width, int height)
{
    LayOutColumn(width / 2, height / 2, width, height, 0, int(height * kPausedColumnBottom));
}

void MenuPaused::Render(int width, int height)
{
    if (Game::pGame != nullptr && !Game::pGame->IsReplaying()) {
        const std::string line =
            BoardFieldLine(Game::pGame->GetBoard(), Game::pGame->GetRaceSeed(), Game::pGame->GetRaceSettings());
        if (line != m_boardLine) {
            m_boardLine = line;
            SetItemText(kBoardLine, MenuItemText(line.c_str()).c_str());
            Reposition(width, height);
        }
    }
    // A dark veil over the frozen scene, down to the cockpit, so the items
    // read over a bright gate at the nose as well as over the stars.
    {
        FlatDrawing flat(width, height);
        DrawFlatRect(0.0f, 0.0f, float(width), float(height) * kPausedColumnBottom, 0.0f, 0.0f, 0.02f, 0.72f);
    }
    Menu::Render(width, height);
}

bool MenuPaused::MouseUp(int iItem)
{
    switch (iItem) {
    case kContinueRace:
        RaceAndClearMenu();
        return true;
    case kMainMenu:
        GameMusic::StopTrack();
        BackToMainMenu();
        return true;
    case kRaceFieldAgain:
        RaceFieldAndClearMenu(Game::pGame->GetRaceSeed(), Game::pGame->GetRaceSettings());
        return true;
    case kPractiseFromGate:
        if (m_iPracticeGate == 0)
            return false;
        Game::pGame->PractiseField(Game::pGame->GetRaceSeed(), Game::pGame->GetRaceSettings(), m_iPracticeGate);
        Menu::ClearCurrent();
        return true;
    default:
        return false;
    }
}
