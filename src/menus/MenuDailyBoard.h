// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"
#include "online/BoardClient.h"

#include <string>
#include <vector>

// Today's Daily Field board: the top ten and the rows around the player, as
// the board last sent them (asked again in the background when old). The
// race item races today's field; a row with a replay races it against that
// run's ghost, once it has been downloaded and has verified.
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
    std::vector<BoardRow> m_rows; // the rows shown, in order
};
