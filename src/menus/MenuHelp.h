// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// How to play, a page at a time: the goal, the controls, the guides, medals
// and par, field codes and the Daily Field, each with a small picture the
// game draws itself under its lines.
class MenuHelp : public Menu {
public:
    static constexpr int kcPages = 5;
    static constexpr int kcLines = 4;
    enum Item {
        kHeading,
        kFirstLine,
        kPicture = kFirstLine + kcLines, // two rows left free for the picture
        kPreviousPage = kPicture + 2,
        kNextPage,
        kBack,
        kcItems
    };

    MenuHelp();
    ~MenuHelp() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    bool KeyDown(unsigned short ch) override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    int GetPage() const { return m_iPage; }
    // Where the page's picture stands, in view pixels, y downward.
    void GetPictureBox(int* px, int* py, int* psize) const;

private:
    void ShowPage(int iPage);

    int m_iPage = 0;
};
