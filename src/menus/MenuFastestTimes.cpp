// SPDX-License-Identifier: MIT
#include "menus/MenuFastestTimes.h"

#include "menus/MenuCommon.h"
#include "menus/MenuText.h"
#include "menus/RaceTimes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdio>

// Lists the stored race times by place and lets the player wipe them. The constructor fills the
// rows once from the settings, so the rows change only by building the screen anew. MouseUp does
// just that after the second click on the clear row has stored zeros.
MenuFastestTimes::MenuFastestTimes()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetTitle(N_("Best Times"));
    // Clearing is for good: Return on entering never does it.
    m_iNeverLitFirst = kClearTimes;
    int aTimes[kcRaceTimes];
    ReadRaceTimes(aTimes, kcRaceTimes);

    bool fAnyShown = false;
    for (int i = 0; i < kcRaceTimes; ++i) {
        const int v = aTimes[i];
        // Zero or less marks an empty place, whose row gets no text. 83 in the first place reads
        // "#1:  1:23".
        if (v > 0) {
            char sz[64];
            std::snprintf(sz, sizeof sz, "#%d:  %d:%02d", i + 1, v / 60, v % 60);
            SetItemText(kFirstTime + i, sz);
            fAnyShown = true;
        }
    }
    if (!fAnyShown)
        SetItemText(kNoTimesLine, MenuString("(No race times recorded yet)").c_str());

    SetItemText(kClearTimes, MenuString("Clear Fastest Times").c_str());
    SetItemText(kMainMenu, MenuString("Main Menu").c_str());
}

MenuFastestTimes::~MenuFastestTimes() = default;

// Relies on the enum order: every item from kClearTimes on is a button.
bool MenuFastestTimes::DoesItemReactToMouse(int iItem) const { return iItem >= kClearTimes; }

bool MenuFastestTimes::MouseUp(int iItem)
{
    switch (iItem) {
    case kClearTimes: {
        // The times are gone for good: the first press only asks.
        if (!m_fClearAsked) {
            m_fClearAsked = true;
            SetItemText(kClearTimes, MenuString("Press again to clear").c_str());
            return true;
        }
        // Zeros are what the constructor skips as empty, and the new screen starts with
        // m_fClearAsked false again.
        const int aZeros[kcRaceTimes] = {};
        GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, aZeros, kcRaceTimes);
        Menu::SetCurrent(std::make_unique<MenuFastestTimes>());
        return true;
    }
    case kMainMenu:
        BackToMainMenu();
        return true;
    default:
        return false;
    }
}
