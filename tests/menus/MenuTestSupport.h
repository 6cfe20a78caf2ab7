// SPDX-License-Identifier: MIT
#pragma once

#include "core/GameEvent.h"
#include "menus/Menu.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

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

// A GL context, a private settings store with the defaults registered and
// an empty current-menu slot, for tests that draw and click menus.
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

    std::string ItemText(int iItem) const;
    // The texts of the first cFirst items (all when cFirst < 0).
    std::vector<std::string> ItemTexts(int cFirst = -1) const;

    std::unique_ptr<OffscreenGL> m_pgl;
    std::unique_ptr<PrivateSettingsStore> m_pstore;
    int m_width = kWidth;
    int m_height = kHeight;
};

// The stored five best times as a fresh run would read them from disk.
std::vector<int> RaceTimesOnDisk();
void StoreRaceTimes(const std::vector<int>& times);
