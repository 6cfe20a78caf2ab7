// SPDX-License-Identifier: MIT
#include "menus/ControlsCard.h"

#include "text/Overlay.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuText.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdio>

// Builds the text of the cards and draws a card as a left-aligned column of overlays. The
// controls' line builders read the key bindings on each call, while a card keeps the strings it
// was constructed with, so a key bound later shows only on a new card. Render lays the card out
// again on every call before drawing, so a changed view size needs no separate step.
std::vector<std::string> ControlsCardLines()
{
    const std::string up = KeyName(BoundKeyCharacter(SettingKey::kKeyDefaultThrustUp));
    const std::string down = KeyName(BoundKeyCharacter(SettingKey::kKeyDefaultThrustDown));
    const std::string pause = KeyName(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause));
    return {
        MenuString("Steer: pointer, arrow keys or left stick"),
        // TRANSLATORS: the two %s are the keys that raise and lower the throttle.
        Formatted(MenuString("Throttle: %s / %s, mouse wheel, shoulder buttons"), up, down),
        // TRANSLATORS: %s is the key that pauses the race.
        Formatted(MenuString("Pause: %s or Start"), pause),
    };
}

std::vector<std::string> GoalCardLines()
{
    return {
        MenuString("Goal: fly through the eight spinning gates in order"),
        MenuString("The arrow and the marker point to the next gate"),
    };
}

std::vector<std::string> ReplayControlsCardLines()
{
    const std::string pause = KeyName(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause));
    return {
        MenuString("Replay: Space holds and resumes it, R starts it again"),
        MenuString("Speed: - slower, + faster (x1/4 to x4)"),
        // TRANSLATORS: %s is the key that pauses the race.
        Formatted(MenuString("Menu: %s (Main Menu ends the replay)"), pause),
    };
}

static std::vector<std::string> FirstRaceCardLines()
{
    // The goal lines must come first: the default constructor passes their count, 2, as the number
    // of leading lines to colour.
    std::vector<std::string> lines = GoalCardLines();
    for (const std::string& line : ControlsCardLines())
        lines.push_back(line);
    return lines;
}

ControlsCard::ControlsCard()
    : ControlsCard(FirstRaceCardLines(), GoalCardLines().size())
{}

ControlsCard::ControlsCard(const std::vector<std::string>& lines, size_t cGoalLines, float top, int fontSize)
    : m_top(top),
      m_fontSize(fontSize > 0 ? fontSize : knMenuFontSize)
{
    for (const std::string& line : lines) {
        auto poverlay = std::make_unique<Overlay>(0, 0, m_fontSize, kszMenuFont);
        poverlay->SetString(MenuItemText(line.c_str()).c_str());
        poverlay->SetBorderColor(0, 0, 0, 0);
        poverlay->SetBgColor(0.0f, 0.0f, 0.0f, 0.55f);
        // The goal stands out from the controls under it.
        if (m_apoverlay.size() < cGoalLines)
            poverlay->SetTextColor(1.0f, 0.85f, 0.35f, 1.0f);
        // Pushed after the colour test, which reads the vector's size as the index of the line
        // being built.
        m_apoverlay.push_back(std::move(poverlay));
    }
}

// Defined here because the header only forward-declares Overlay, and deleting one needs the
// complete type.
ControlsCard::~ControlsCard() = default;

void ControlsCard::LayOut(int width, int height, int yAtLeast)
{
    const float scale = OverlayViewScale(width, height);
    const int pitch = int(float(m_fontSize) * 1.6f * scale);
    const int margin = int(4 * scale);
    int widest = 0;
    for (const auto& poverlay : m_apoverlay) {
        // Each line is fitted before it is measured, so widest is the width as drawn.
        poverlay->FitToViewWithin(width, height, width - 2 * margin);
        int x, y, w, h;
        poverlay->GetDimensions(&x, &y, &w, &h);
        widest = w > widest ? w : widest;
    }
    int x = (width - widest) / 2;
    x = x > margin ? x : margin;
    int y = int((float)height * m_top);
    y = y > yAtLeast ? y : yAtLeast;
    for (const auto& poverlay : m_apoverlay) {
        poverlay->MoveTo(x, y);
        y += pitch;
    }
    // y has already moved one pitch past the last line, so what is drawn below can start here. A
    // card without lines reports its own top.
    m_yBottom = y;
}

int ControlsCard::Render(int width, int height, int yAtLeast)
{
    LayOut(width, height, yAtLeast);
    for (const auto& poverlay : m_apoverlay)
        poverlay->Render(width, height);
    return m_yBottom;
}
