// SPDX-License-Identifier: MIT
#pragma once

#include "menus/LineEdit.h" // PlayerName
#include "menus/Menu.h"

#include <string>

// Leads to the settings screens; its own row picks the texts' language
// (the desktop's, or one the game speaks), which applies at once.
class MenuOptions : public Menu {
public:
    enum Item { kGraphics, kMouseKeyboard, kSound, kLanguage, kPlayerName, kOnline, kBackToMainMenu, kcItems };

    MenuOptions();
    ~MenuOptions() override;
    bool MouseUp(int iItem) override;
    bool KeyDown(unsigned short ch) override;
    // While the name is typed, every key press goes to it.
    void HandleEvent(const GameEvent* pevent) override;
    bool IsNameBeingTyped() const { return m_fTypingName; }

private:
    // Stores the next language (+1) or the previous one (-1), shows the
    // screen again in it, with the row lit; the action's last step.
    void StepLanguage(int direction);
    void ShowPlayerName();
    // A character typed, Backspace, Return (keeps the name) or Esc (keeps
    // the old one).
    void TypeNameKey(unsigned short ch);

    bool m_fTypingName = false;
    LineEdit m_nameEdit;
};

// Shows the texts in the stored language (at start-up).
void ApplyStoredLanguage();
