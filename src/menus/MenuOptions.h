// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// Leads to the settings screens.
class MenuOptions : public Menu {
public:
    enum Item { kGraphics, kMouseKeyboard, kSound, kOnline, kBackToMainMenu, kcItems };

    MenuOptions();
    ~MenuOptions() override;
    bool MouseUp(int iItem) override;
};
