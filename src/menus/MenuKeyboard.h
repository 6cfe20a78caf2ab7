// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

#include <string>

// Rebinds the game's keys by clicking an item and pressing the new key (Esc
// cancels; a key another action has is swapped with it), switches the
// inversion of vertical mouse steering, and steps the pointer's sensitivity
// and dead zone (Left and Right step a lit row too).
class MenuKeyboard : public Menu {
public:
    enum Item {
        kThrottleUpKey,
        kThrottleDownKey,
        kPauseKey,
        kInvertMouse,
        kPauseWhenInactive = kInvertMouse + 2, // under a spacer
        kSteerLeftKey,
        kSteerRightKey,
        kSteerUpKey,
        kSteerDownKey,
        kPointerSensitivity,
        kPointerDeadZone,
        kRetryKey,
        kBack,
        kcItems
    };

    MenuKeyboard();
    ~MenuKeyboard() override;
    bool MouseUp(int iItem) override;
    bool KeyDown(unsigned short ch) override;
    void SetStringForItem(int iItem);

    int GetItemAwaitingKey() const { return m_iItemAwaitingKey; }

private:
    int m_iItemAwaitingKey;
};

// The display name of a key code: the named special keys, else the key's
// own character (as UTF-8; function-key codes no font can show yield "").
std::string KeyName(unsigned short key);

// The key character the player presses for a key setting: a throttle key
// still bound by its place on the keyboard is what the layout types there.
unsigned short BoundKeyCharacter(const char* szSetting);
