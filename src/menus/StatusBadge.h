// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

class Overlay;

// The replay viewer's badge: its speed (as "1/4"), whether it is held, and
// whose replay it is when the file names its pilot.
std::string ReplayBadgeText(const std::string& pilot, const char* szSpeed, bool fHeld);

// A short line of what is happening ("Screenshot saved", a replay's speed)
// on a dark box in the view's top-right corner, clear of the cockpit.
class StatusBadge {
public:
    StatusBadge();
    ~StatusBadge();
    StatusBadge(const StatusBadge&) = delete;
    StatusBadge& operator=(const StatusBadge&) = delete;

    // UTF-8; rebuilt only when it changes.
    void SetText(const std::string& text);
    void Render(int width, int height);
    const Overlay* GetOverlay() const { return m_poverlay.get(); }

private:
    std::unique_ptr<Overlay> m_poverlay;
    std::string m_text;
};
