// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

#include <string>
#include <vector>

// A message in the game's own window, with "OK", which ends the game: for
// a player who started it without a terminal when the system shows no
// message box of its own. Return, Enter, Space and Esc do what OK does.
class MenuMessage : public Menu {
public:
    // Lines longer than a menu item holds are cut.
    explicit MenuMessage(const std::vector<std::string>& lines);
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    bool KeyDown(unsigned short ch) override;
    void Reposition(int width, int height) override;

private:
    int m_iOk;
};
