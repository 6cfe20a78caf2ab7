// SPDX-License-Identifier: MIT
#include "menus/StatusBadge.h"

#include "text/Overlay.h"
#include "menus/MenuText.h"

// Draws a one-line badge against the right edge of the view and words it for a replay. The text is
// set apart from drawing: SetText updates the overlay when the words change, while Render fits and
// places it anew for the current view size.
static const int knBadgeFontSize = 16;

std::string ReplayBadgeText(const std::string& pilot, const char* szSpeed, bool fHeld)
{
    if (!pilot.empty()) {
        // TRANSLATORS: %s is the player who recorded the replay, then its speed, as 1/4, 1 or 4.
        const std::string format = fHeld ? MenuString("Replay of %s x%s, paused") : MenuString("Replay of %s x%s");
        return Formatted(format, pilot, szSpeed);
    }
    // TRANSLATORS: %s is the replay's speed, as 1/4, 1 or 4.
    const std::string format = fHeld ? MenuString("Replay x%s, paused") : MenuString("Replay x%s");
    return Formatted(format, szSpeed);
}

StatusBadge::StatusBadge()
    : m_poverlay(std::make_unique<Overlay>(0, 0, knBadgeFontSize, kszMenuFont))
{
    m_poverlay->SetBorderColor(0, 0, 0, 0);
    m_poverlay->SetBgColor(0.0f, 0.0f, 0.0f, 0.6f);
    m_poverlay->SetTextColor(1.0f, 0.85f, 0.35f, 1.0f);
}

StatusBadge::~StatusBadge() = default;

void StatusBadge::SetText(const std::string& text)
{
    // Compares with the text as given, before MenuItemText filters it, so repeating a text costs
    // no overlay update.
    if (text == m_text)
        return;
    m_text = text;
    m_poverlay->SetString(MenuItemText(text.c_str()).c_str());
}

void StatusBadge::Render(int width, int height)
{
    const float scale = OverlayViewScale(width, height);
    const int margin = int(12 * scale);
    // Fitting comes first because the position needs the final width. At scale 1 in a view 800
    // wide, the margin is 12 and the limit 776; a badge 200 wide then starts at 588.
    m_poverlay->FitToViewWithin(width, height, width - 2 * margin);
    int x, y, w, h;
    m_poverlay->GetDimensions(&x, &y, &w, &h);
    m_poverlay->MoveTo(width - margin - w, margin);
    m_poverlay->Render(width, height);
}
