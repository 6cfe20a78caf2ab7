// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// Who made the game and what it is made with, and the way back.
class MenuCredits : public Menu {
public:
    static constexpr int kcTrackLines = 4;
    enum Item {
        kNewsLine = 1,
        kThanksLine = 4,      // "Thanks also to:", the libraries under it
        kMusicLine = 9,       // the music's heading
        kFirstTrackLine = 10, // one line per music track, after the fixed lines
        kClosingThanks = kFirstTrackLine + kcTrackLines,
        kBack,
        kcItems
    };

    MenuCredits();
    ~MenuCredits() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void Reposition(int width, int height) override;
};
