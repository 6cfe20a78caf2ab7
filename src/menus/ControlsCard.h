// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

class Overlay;

// How to play, as the pause screen lists it under its items and the first
// race of a run shows it until the throttle is first raised: steering,
// throttle (the keys bound now, the wheel, the shoulder buttons) and pause.
std::vector<std::string> ControlsCardLines();
// The viewer's keys while a replay plays (Game::HandleReplayKey).
std::vector<std::string> ReplayControlsCardLines();

// The card drawn over a race: the lines on a dark box, above the centre.
class ControlsCard {
public:
    ControlsCard();
    explicit ControlsCard(const std::vector<std::string>& lines);
    ~ControlsCard();
    ControlsCard(const ControlsCard&) = delete;
    ControlsCard& operator=(const ControlsCard&) = delete;

    void Render(int width, int height);
    int GetLineCount() const { return int(m_apoverlay.size()); }
    const Overlay* GetLineOverlay(int i) const { return m_apoverlay[size_t(i)]; }

private:
    std::vector<Overlay*> m_apoverlay;
};
