// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

#include <string>

// Over the frozen race: the four actions, the field's code, the controls
// card and the field's par medals.
class MenuPaused : public Menu {
public:
    static constexpr int kcCardLines = 3;
    enum Item {
        kContinueRace,
        kMainMenu,
        kRaceFieldAgain,
        kPractiseFromGate,                  // Left and Right choose the gate
        kFieldLine = kPractiseFromGate + 2, // under a spacer
        kFirstCardLine = kFieldLine + 2,    // under a spacer
        kParLine = kFirstCardLine + kcCardLines,
        kRetryLine, // the retry key, but for a replay
        kBoardLine, // the field's world best and the player's rank, when known
        kcItems
    };

    MenuPaused();
    ~MenuPaused() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    bool KeyDown(unsigned short ch) override;
    int GetPracticeGate() const { return m_iPracticeGate; }
    // The column stands above the cockpit, so the controls card under the
    // items never covers the frozen clock and gauges.
    void Reposition(int width, int height) override;
    // Over a veil that keeps the items readable whatever the scene shows.
    void Render(int width, int height) override;

private:
    int m_iPracticeGate = 0; // 2 to 8; 0 while a replay plays
    std::string m_boardLine;
};
