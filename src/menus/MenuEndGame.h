// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"
#include "race/RaceTime.h"

#include <cstdint>
#include <memory>
#include <string>

class Overlay;

// Shows the race time (whole seconds) and ranks it among the five best
// times; the ranking is stored as the menu is built. Below the classic
// lines: racing the same field again, the exact time and the field's code.
// Retrying the field comes last and is lit at once, so Return (or the retry
// key, as while racing) starts the field again.
class MenuEndGame : public Menu {
public:
    enum Item {
        kTotalTime,
        kRank,
        kRestartRace = kRank + 2, // under a spacer
        kMainMenu,
        kRaceFieldAgain,
        kExactTime,
        kFieldLine,
        kMedal,
        kBestPossible,
        kRetryField,
        kBoardLine, // "Board: sending…", then the board's answer
        kcItems
    };

    explicit MenuEndGame(int secondsRace);
    MenuEndGame(int secondsRace, const RaceResult& result);
    ~MenuEndGame() override;
    bool MouseUp(int iItem) override;
    bool DoesItemReactToMouse(int iItem) const override;
    bool KeyDown(unsigned short ch) override;
    void Reposition(int width, int height) override;
    void Render(int width, int height) override;

    // The list of splits: a heading, then one line per gate; null for a
    // race without gate times.
    static constexpr int kcSplitLines = kRaceGateCount + 1;
    const Overlay* GetSplitOverlay(int iLine) const;

private:
    // Ranks the time among the five best, stores them and shows the rank.
    void RankRaceTime(int secondsRace);

    // Shows the board's latest word on this race when it changed.
    void ShowBoardLine();

    uint32_t m_seed;
    std::string m_boardLine;
    std::unique_ptr<Overlay> m_apoverlaySplit[kcSplitLines];
};
