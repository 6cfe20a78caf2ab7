// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

#include <string>

// Today's Daily Field board: the top ten and the rows around the player, as
// the board last sent them (asked again in the background when old). A row,
// or the race item, races today's field.
class MenuDailyBoard : public Menu {
public:
    static constexpr int kcRows = 12; // the top ten and the two rows around the player
    enum Item {
        kHeading,
        kStatus, // offline, asking, or the age of an old board
        kFirstRow,
        kRaceDaily = kFirstRow + kcRows + 1, // under a spacer
        kBack,
        kcItems
    };

    MenuDailyBoard();
    ~MenuDailyBoard() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

private:
    // Shows the board as it stands; true when a line changed.
    bool ShowBoard();

    std::string m_shown; // all the lines as last shown
    int m_cRowsShown = 0;
};
