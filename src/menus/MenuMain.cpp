// SPDX-License-Identifier: MIT
#include "menus/MenuMain.h"

#include "core/Game.h"
#include "menus/BoardLines.h"

#include "text/Overlay.h"
#include "menus/MenuCommon.h"
#include "menus/MenuCredits.h"
#include "menus/MenuDailyBoard.h"
#include "menus/MenuFastestTimes.h"
#include "menus/MenuHelp.h"
#include "menus/MenuOptions.h"
#include "menus/MenuRecords.h"
#include "menus/MenuText.h"
#include "sys/Host.h"

#include <algorithm>

// Shows the first screen: the game's name, three lines of small text and the column of items that
// lead to a race or to the other screens. The name and the lines are overlays of this class's own,
// which it places and draws itself, while the items go through Menu. Reposition places the
// overlays first, as the column is fitted between two of them. Render checks the daily standing
// before it draws, and a change there rewrites the Daily Field item and runs Reposition again.
MenuMain::MenuMain()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize),
      m_poverlayTitle(std::make_unique<Overlay>(0, 0, 2 * knMenuFontSize, kszMenuFont)),
      m_poverlayByline(std::make_unique<Overlay>(0, 0, 12, kszMenuFont)),
      m_poverlayNews(std::make_unique<Overlay>(0, 0, 13, kszMenuFont)),
      m_poverlayEntry(std::make_unique<Overlay>(0, 0, 13, kszMenuFont))
{
    SetBoxText(m_poverlayTitle.get(), N_("Vortlane"));
    SetBoxText(m_poverlayByline.get(), N_("by the Vortlane developers"));
    SetBoxText(m_poverlayNews.get(), N_("News and updates: see the README file that comes with the game"));
    SetBoxText(m_poverlayEntry.get(),
               N_("Vortlane is built from source, images, sounds and music included: the README tells more"));

    for (const Overlay* poverlay :
         {m_poverlayTitle.get(), m_poverlayByline.get(), m_poverlayNews.get(), m_poverlayEntry.get()})
        AddOwnBox(poverlay);
    // The game's name is no item: no box, and the titles' colour.
    m_poverlayTitle->SetBorderColor(0, 0, 0, 0);
    m_poverlayTitle->SetTextColor(1.0f, 0.85f, 0.35f, 1.0f);
    m_poverlayByline->SetBorderColor(0, 0, 0, 0);
    m_poverlayNews->SetBorderColor(0, 0, 0, 0);
    m_poverlayNews->SetTextColor(1.0f, 0.4f, 0.4f, 1.0f);
    m_poverlayEntry->SetBorderColor(0, 0, 0, 0);
    m_poverlayEntry->SetTextColor(1.0f, 0.4f, 0.4f, 1.0f);

    SetItemText(kStartRace, MenuString("Start Race").c_str());
    SetItemText(kViewBestTimes, MenuString("View Best Times").c_str());
    SetItemText(kOptions, MenuString("Options").c_str());
    SetItemText(kCredits, MenuString("Credits").c_str());
    // The same text as ShowDailyStanding builds when there is no standing, so nothing needs
    // rewriting until one turns up.
    SetItemText(kDailyField, (MenuString("Daily Field") + "  " + DailyDateText()).c_str());
    SetItemText(kRecords, MenuString("Records").c_str());
    SetItemText(kHelp, MenuString("Help").c_str());
    SetItemText(kDailyBoard, MenuString("Daily Board").c_str());
    SetItemText(kQuit, MenuString("Quit").c_str());
    m_iBackItem = kNoBackItem; // the first screen: Esc leads nowhere, least of all to Quit
}

MenuMain::~MenuMain() = default;

bool MenuMain::MouseUp(int iItem)
{
    switch (iItem) {
    case kStartRace:
        RaceAndClearMenu();
        return true;
    case kViewBestTimes:
        Menu::SetCurrent(std::make_unique<MenuFastestTimes>());
        return true;
    case kOptions:
        Menu::SetCurrent(std::make_unique<MenuOptions>());
        return true;
    case kCredits:
        Menu::SetCurrent(std::make_unique<MenuCredits>());
        return true;
    case kDailyField:
        // Takes a route of its own rather than the one of Start Race, as the field raced is the
        // day's.
        RaceDailyFieldAndClearMenu();
        return true;
    case kRecords:
        Menu::SetCurrent(std::make_unique<MenuRecords>());
        return true;
    case kHelp:
        Menu::SetCurrent(std::make_unique<MenuHelp>());
        return true;
    case kDailyBoard:
        Menu::SetCurrent(std::make_unique<MenuDailyBoard>());
        return true;
    case kQuit:
        // Settings are already on disk; the host ends its loop cleanly.
        RequestQuit();
        return true;
    default:
        // Items without a case, such as a spacer, are reported as not handled.
        return false;
    }
}

void MenuMain::Reposition(int width, int height)
{
    const float scale = OverlayViewScale(width, height);
    const int margin = int(kFitMargin * scale);
    Overlay* const apoverlay[] = {m_poverlayTitle.get(), m_poverlayByline.get(), m_poverlayNews.get(),
                                  m_poverlayEntry.get()};
    // Fitting comes before placing, because place reads each box's width. The limit is the room
    // from width / 8 to the right margin: 690 for a view 800 wide with a margin of 10.
    for (Overlay* poverlay : apoverlay)
        poverlay->FitToViewWithin(width, height, width - width / 8 - margin);
    // Each line at its own place, moved in from the right edge where a
    // language's longer words would run off it.
    auto place = [&](Overlay* poverlay, int x, int y) {
        int bx, by, bw, bh;
        poverlay->GetDimensions(&bx, &by, &bw, &bh);
        // In a view 800 wide with a margin of 10, a box 500 wide meant for x = 400 moves to 290
        // and ends at 790. The left margin is applied last and wins, so a box too wide for the
        // view keeps its beginning visible.
        poverlay->MoveTo(std::max(margin, std::min(x, width - margin - bw)), y);
    };
    place(m_poverlayTitle.get(), width / 2, height / 5);
    // The distance below the title is in font units and needs the scale, whereas the heights taken
    // from the view are already in pixels.
    place(m_poverlayByline.get(), width / 2, height / 5 + int(3 * knMenuFontSize * scale));
    place(m_poverlayNews.get(), width / 8, int(height * 9.0 / 10.0));
    place(m_poverlayEntry.get(), width / 8, int(height * 9.5 / 10.0));
    // The items stay between the byline and the news line.
    int x, y, w, h;
    // Read back after placing, since the byline's height depends on the fitting above.
    m_poverlayByline->GetDimensions(&x, &y, &w, &h);
    const int yTop = y + h;
    m_poverlayNews->GetDimensions(&x, &y, &w, &h);
    // y now holds the top of the news line, the lower bound for the column; yTop, the byline's
    // bottom edge, is the upper one.
    LayOutColumn(width / 2, height / 2, width, height, yTop, y);
}

// Runs on every frame, so it leaves early unless the standing's text has changed since it was last
// shown.
void MenuMain::ShowDailyStanding(int width, int height)
{
    if (Game::pGame == nullptr)
        return;
    // Asked for anew each time, so a standing that arrives while the menu is open still gets
    // shown.
    const std::string line = BoardDailyLine(Game::pGame->GetBoard());
    if (line == m_dailyStanding)
        return;
    m_dailyStanding = line;
    std::string item = MenuString("Daily Field") + "  " + DailyDateText();
    // An empty line after an earlier standing puts the plain item back.
    if (!line.empty())
        item += "   " + line;
    SetItemText(kDailyField, item.c_str());
    // The item's width changes with its text, so the column is laid out again before this frame is
    // drawn.
    Reposition(width, height);
}

void MenuMain::Render(int width, int height)
{
    // Must come before any drawing, as it may change the text and move the overlays.
    ShowDailyStanding(width, height);
    m_poverlayTitle->Render(width, height);
    m_poverlayByline->Render(width, height);
    m_poverlayNews->Render(width, height);
    m_poverlayEntry->Render(width, height);
    Menu::Render(width, height);
}
