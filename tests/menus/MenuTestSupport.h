// SPDX-License-Identifier: MIT
#pragma once

#include "support/GLErrorCatcher.h"
#include "core/GameEvent.h"
#include "menus/Menu.h"
#include "menus/MenuEndGame.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Synthetic input as the view delivers it: pointer positions in view pixels
// with y upward from the bottom edge.
std::unique_ptr<GameEvent> MouseMoveEvent(int x, int y);
std::unique_ptr<GameEvent> MouseUpEvent(int x, int y);
std::unique_ptr<GameEvent> KeyDownEvent(unsigned short ch);
std::unique_ptr<GameEvent> ScrollEvent(bool up);

struct ViewPoint {
    int x;
    int y; // upward, as events carry it
};

// A screen the game opens by itself (the main menu, the pause and end
// screens); the others are found by walking the items from these.
struct ScreenRoot {
    std::string what;
    std::function<std::unique_ptr<Menu>()> make;
};

// A screen found by the walk: the root it grows from and the items clicked
// from there to reach it, and where each item that reacts leads.
struct WalkedScreen {
    std::string what;  // the root's name for a root, else the screen's class
    std::string klass; // the screen's class
    size_t iRoot;
    std::vector<int> route;
    // The class of the screen each navigable item opens: its own for one that
    // stays, "" for one that leaves the menus (a race, Quit).
    std::map<int, std::string> leadsTo;
};

// The screens the game opens by itself, the end of a race once per screen
// given; the walk finds every other screen from these.
std::vector<ScreenRoot> GameScreens(const std::vector<ScreenRoot>& endScreens = {
                                        {"end of race", [] { return std::make_unique<MenuEndGame>(80); }}});

// The class name of a menu, "" for none.
std::string ScreenClass(const Menu* pmenu);

// A GL context, a private settings store (every key at its default),
// private data folders and an empty current-menu slot, for tests that draw
// and click menus; the game itself only once StartGame has built it.
class MenuTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // One frame of the current menu at the given view size.
    void Frame(int width = kWidth, int height = kHeight);
    // Makes the menu current and draws a frame, so its boxes have sizes.
    template <class T> T* Show(std::unique_ptr<T> pmenu)
    {
        T* pshown = pmenu.get();
        Menu::SetCurrent(std::move(pmenu));
        Frame(m_width, m_height);
        return pshown;
    }

    // Centre of the item's box, in event coordinates.
    ViewPoint ItemCentre(int iItem) const;
    void MoveTo(ViewPoint pt);
    void MoveOnto(int iItem);
    // Clicks the item of the current menu and draws the next frame.
    void Click(int iItem);
    void ClickAt(ViewPoint pt);
    void PressKey(unsigned short ch);
    // A game-controller button press, as the view forwards it.
    void PressPad(PadButton button);

    // Builds the game, so that actions that race, pause or quit can run; it
    // goes away with the test.
    void StartGame();
    // Every screen reachable from the roots by clicking items, each once,
    // breadth first; a game runs their actions (StartGame). The roots come
    // first, each as given.
    std::vector<WalkedScreen> WalkScreens(const std::vector<ScreenRoot>& roots);
    // Makes the screen current again, as the walk reached it.
    Menu* Reach(const WalkedScreen& screen, const std::vector<ScreenRoot>& roots);

    std::string ItemText(int iItem) const;
    // The texts of the first cFirst items (all when cFirst < 0).
    std::vector<std::string> ItemTexts(int cFirst = -1) const;

    std::unique_ptr<GameHarness> m_pharness;
    std::unique_ptr<rendertest::GLErrorCatcher> m_pcaught;
    int m_width = kWidth;
    int m_height = kHeight;
};

// The stored five best times as a fresh run would read them from disk.
std::vector<int> RaceTimesOnDisk();
void StoreRaceTimes(const std::vector<int>& times);
