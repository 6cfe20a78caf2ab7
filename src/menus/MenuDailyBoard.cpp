// SPDX-License-Identifier: MIT
#include "menus/MenuDailyBoard.h"

#include "core/Game.h"
#include "menus/MenuCommon.h"
#include "menus/MenuMain.h"
#include "menus/MenuText.h"
#include "online/BoardLink.h"
#include "race/RaceTime.h"

#include <cstdio>
#include <strings.h>
#include <vector>

// Shows today's board as menu lines and starts races from it. ShowBoard builds the lines from the
// standing that BoardLink holds; the constructor calls it once and Render calls it before each
// draw, so a later answer appears without any event. Only a text that differs from m_shown
// rewrites the items and makes Render lay the column out again.
MenuDailyBoard::MenuDailyBoard()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetItemText(kHeading, (MenuString("Daily Board") + "  " + DailyDateText()).c_str());
    SetItemText(kRaceDaily, MenuString("Race the Daily Field").c_str());
    SetItemText(kBack, MenuString("Back to Main Menu").c_str());
    ShowBoard();
}

MenuDailyBoard::~MenuDailyBoard()
{
    // The destructor runs whichever way the screen is left, so no action has to cancel a chosen
    // row itself.
    if (Game::pGame != nullptr)
        Game::pGame->CancelDailyRow();
}

bool MenuDailyBoard::ShowBoard()
{
    std::string status;
    std::vector<std::string> lines;
    std::vector<BoardRow> rows;
    if (Game::pGame == nullptr || !Game::pGame->GetBoard().IsOnline()) {
        status = MenuString("Set a board under Options, Online");
    } else {
        BoardLink& board = Game::pGame->GetBoard();
        board.WantStanding("today", true);
        const BoardStanding standing = board.Standing("today", true);
        if (!standing.fKnown)
            status = MenuString("Asking the board…");
        else if (standing.rows.empty())
            status = MenuString("No runs on the board yet");
        else if (standing.fStale)
            status = BoardLink::StandingText(standing);
        // A row chosen to race says how its ghost is coming along.
        const std::string rowStatus = Game::pGame->DailyRowStatus();
        // The chosen row's status replaces whichever board status was set above, even the age of
        // an old board.
        if (!rowStatus.empty())
            status = rowStatus;
        const std::string& player = board.Config().playerName;
        for (const BoardRow& row : standing.rows) {
            if (int(lines.size()) >= kcRows)
                break;
            // An empty player name marks no row; otherwise case is ignored, so "Ada" matches
            // "ADA".
            const bool fPlayer = !player.empty() && strcasecmp(row.name.c_str(), player.c_str()) == 0;
            char aline[kcchMenuItemMax + 1];
            std::snprintf(aline, sizeof aline, "%s%d.  %s  %s", fPlayer ? "> " : "", row.rank,
                          FormatRaceTime(row.ms).c_str(), row.name.c_str());
            lines.emplace_back(aline);
            rows.push_back(row);
        }
    }
    std::string shown = status;
    for (const std::string& line : lines)
        shown += "\n" + line;
    if (shown == m_shown)
        return false;
    m_shown = shown;
    SetItemText(kStatus, MenuItemText(status.c_str()).c_str());
    // Unused rows are blanked: when a board shrinks from 12 lines to 9, the last three items lose
    // their old text.
    for (int i = 0; i < kcRows; ++i)
        SetItemText(kFirstRow + i, i < int(lines.size()) ? MenuItemText(lines[size_t(i)].c_str()).c_str() : "");
    m_cRowsShown = int(lines.size());
    // Lines and rows were added in pairs, so index i means the same run in both and a click finds
    // the row on display.
    m_rows = std::move(rows);
    return true;
}

bool MenuDailyBoard::DoesItemReactToMouse(int iItem) const
{
    // With three rows shown, items 2 to 4 react and the blank ones after them do not.
    return (iItem >= kFirstRow && iItem < kFirstRow + m_cRowsShown) || iItem == kRaceDaily || iItem == kBack;
}

// A long list: the column starts high and closes up where the view is short.
void MenuDailyBoard::Reposition(int width, int height)
{
    LayOutColumn(width / 4, height / 8, width, height, 0, height);
}

void MenuDailyBoard::Render(int width, int height)
{
    if (ShowBoard())
        Reposition(width, height);
    Menu::Render(width, height);
}

bool MenuDailyBoard::MouseUp(int iItem)
{
    if (iItem == kBack) {
        SetCurrent(std::make_unique<MenuMain>());
        return true;
    }
    const int iRow = iItem - kFirstRow;
    // The heading and status lines give a negative iRow, so the lower bound must be tested before
    // m_rows is indexed.
    if (iRow >= 0 && iRow < m_cRowsShown && m_rows[size_t(iRow)].fReplay) {
        // The race starts once the run's ghost has verified (Game::TickBoard).
        Game::pGame->RaceDailyRow(m_rows[size_t(iRow)]);
        // The menu stays open here, so the row's status can be shown at once.
        ShowBoard();
        return true;
    }
    // A row without a replay ends up here and races today's field with no ghost.
    if (iItem == kRaceDaily || (iRow >= 0 && iRow < m_cRowsShown)) {
        RaceDailyFieldAndClearMenu();
        return true;
    }
    return false;
}
