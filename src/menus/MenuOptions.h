// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// Leads to the settings screens; its own row picks the texts' language
// (the desktop's, or one the game speaks), which applies at once.
class MenuOptions : public Menu {
public:
    enum Item { kGraphics, kMouseKeyboard, kSound, kLanguage, kBackToMainMenu, kcItems };

    MenuOptions();
    ~MenuOptions() override;
    bool MouseUp(int iItem) override;
    bool KeyDown(unsigned short ch) override;

private:
    // Stores the next language (+1) or the previous one (-1), shows the
    // screen again in it, with the row lit; the action's last step.
    void StepLanguage(int direction);
};

// Shows the texts in the stored language (at start-up).
void ApplyStoredLanguage();
