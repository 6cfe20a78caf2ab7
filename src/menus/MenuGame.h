// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"

#include <cstdint>

class Overlay;

// The start screen: title, byline, two small info lines and five items.
class MenuMain : public Menu {
public:
    MenuMain();
    ~MenuMain() override;
    bool MouseUp(int iItem) override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    const Overlay* GetTitleOverlay() const { return m_poverlayTitle; }
    const Overlay* GetBylineOverlay() const { return m_poverlayByline; }
    const Overlay* GetNewsOverlay() const { return m_poverlayNews; }
    const Overlay* GetEntryOverlay() const { return m_poverlayEntry; }

private:
    Overlay* m_poverlayTitle;
    Overlay* m_poverlayByline;
    Overlay* m_poverlayNews;
    Overlay* m_poverlayEntry;
};

class MenuPaused : public Menu {
public:
    MenuPaused();
    ~MenuPaused() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    // The column stands above the cockpit, so the controls card under the
    // items never covers the frozen clock and gauges.
    void Reposition(int width, int height) override;
    // Over a veil that keeps the items readable whatever the scene shows.
    void Render(int width, int height) override;
};

// Shows the race time (whole seconds) and ranks it among the five best
// times; the ranking is stored as the menu is built. Below the classic
// lines: racing the same field again, the exact time and the field's code.
class MenuEndGame : public Menu {
public:
    explicit MenuEndGame(int secondsRace);
    MenuEndGame(int secondsRace, const RaceResult& result);
    ~MenuEndGame() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    // The list of splits: a heading, then one line per gate; null for a
    // race without gate times.
    static constexpr int kcSplitLines = kRaceGateCount + 1;
    const Overlay* GetSplitOverlay(int iLine) const;

private:
    // Ranks the time among the five best, stores them and shows the rank.
    void RankRaceTime(int secondsRace);

    uint32_t m_seed;
    Overlay* m_apoverlaySplit[kcSplitLines] = {};
};

// "Clear Fastest Times" asks first: its first click reads "Press again to
// clear", and the second clears.
class MenuFastestTimes : public Menu {
public:
    MenuFastestTimes();
    ~MenuFastestTimes() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;

private:
    bool m_fClearAsked = false;
};

class MenuOptions : public Menu {
public:
    MenuOptions();
    ~MenuOptions() override;
    bool MouseUp(int iItem) override;
};

// Left and Right step the lit row's value back and forth; a click steps it
// forward, as Right does.
class MenuGraphics : public Menu {
public:
    MenuGraphics();
    ~MenuGraphics() override;
    bool MouseUp(int iItem) override;
    bool KeyDown(unsigned short ch) override;
    void SetStringForItem(int iItem);
    void RotateSetting(int iItem, int direction = 1);

private:
    bool IsCyclingItem(int iItem) const;
};

class MenuSound : public Menu {
public:
    MenuSound();
    ~MenuSound() override;
    bool MouseUp(int iItem) override;
    bool KeyDown(unsigned short ch) override;
    void SetStringForItem(int iItem);
    void RotateSetting(int iItem, int direction = 1);
};

class MenuCredits : public Menu {
public:
    MenuCredits();
    ~MenuCredits() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    void Reposition(int width, int height) override;
};

// Races the field at once; the last step of the menu action that calls it
// (the current menu is deleted).
void RaceFieldAndClearMenu(uint32_t seed, const FieldSettings& settings);
