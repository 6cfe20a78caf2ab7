// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

#include <memory>
#include <string>

// Declares the first screen, which joins the item column inherited from Menu with four text boxes
// it owns. Reposition places the boxes and fits the column between them, and Render draws both.
// Overlay is only named here, so the destructor must be defined where its full type is known.
class Overlay;

// The start screen: title, byline, two small info lines and the items.
class MenuMain : public Menu {
public:
    enum Item {
        kStartRace,
        kViewBestTimes,
        kOptions,
        kCredits,
        kDailyField,
        kRecords,
        kHelp,
        kDailyBoard,
        kQuit,
        kcItems
    };

    MenuMain();
    ~MenuMain() override;
    bool MouseUp(int iItem) override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    const Overlay* GetTitleOverlay() const { return m_poverlayTitle.get(); }
    const Overlay* GetBylineOverlay() const { return m_poverlayByline.get(); }
    const Overlay* GetNewsOverlay() const { return m_poverlayNews.get(); }
    const Overlay* GetEntryOverlay() const { return m_poverlayEntry.get(); }

private:
    // The Daily Field item with today's leader and the player's rank, when known.
    void ShowDailyStanding(int width, int height);
    std::string m_dailyStanding;

    std::unique_ptr<Overlay> m_poverlayTitle;
    std::unique_ptr<Overlay> m_poverlayByline;
    std::unique_ptr<Overlay> m_poverlayNews;
    std::unique_ptr<Overlay> m_poverlayEntry;
};
