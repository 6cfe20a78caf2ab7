// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

class Overlay;

// How to play, as the pause screen lists it under its items and the first
// race of a run shows it until the throttle is first raised: steering,
// throttle (the keys bound now, the wheel, the shoulder buttons) and pause.
std::vector<std::string> ControlsCardLines();
// The viewer's keys while a replay plays (Game::HandleReplayKey).
std::vector<std::string> ReplayControlsCardLines();

// What the race asks, for the first race's card: the gates in order, and
// what points the way to them.
std::vector<std::string> GoalCardLines();

// The card drawn over a race: the goal and then the controls, each line
// on a dark box, above the centre.
class ControlsCard {
public:
    ControlsCard();
    // The first cGoalLines lines stand out in the guides' amber; the card's
    // top stands at that share of the view's height.
    // The font size scales the lines (a race's count stands out large).
    explicit ControlsCard(const std::vector<std::string>& lines, size_t cGoalLines = 0, float top = 0.25f,
                          int fontSize = 0);
    ~ControlsCard();
    ControlsCard(const ControlsCard&) = delete;
    ControlsCard& operator=(const ControlsCard&) = delete;

    // Lays the card out (its lines shrunk to fit the view's width), no
    // higher than yAtLeast, and draws it; the y under its last line, with a
    // line's gap.
    int Render(int width, int height, int yAtLeast = 0);
    void LayOut(int width, int height, int yAtLeast = 0);
    int GetBottom() const { return m_yBottom; }
    int GetLineCount() const { return int(m_apoverlay.size()); }
    const Overlay* GetLineOverlay(int i) const { return m_apoverlay[size_t(i)].get(); }

private:
    std::vector<std::unique_ptr<Overlay>> m_apoverlay;
    float m_top = 0.25f;
    int m_yBottom = 0;
    int m_fontSize;
};
