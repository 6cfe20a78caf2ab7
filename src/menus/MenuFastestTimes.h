// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// The five best times. "Clear Fastest Times" asks first: its first click
// reads "Press again to clear", and the second clears.
class MenuFastestTimes : public Menu {
public:
    enum Item {
        kFirstTime,                    // then one line per place
        kNoTimesLine = kFirstTime + 2, // shown when no time is stored
        kClearTimes = kFirstTime + 6,  // under a spacer
        kMainMenu,
        kcItems
    };

    MenuFastestTimes();
    ~MenuFastestTimes() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;

private:
    bool m_fClearAsked = false;
};
