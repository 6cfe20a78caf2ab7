// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

class Universe;
class Camera;

// Sees a refused step coming: each tick it foresees the ship's path along its
// heading at its present speed for kForesightSeconds with the same path test
// the step itself asks, and raises a level that grows as the contact nears.
// The view's edge glows amber by that level, and a soft rising tone sounds
// when a contact first comes into sight. A path that only passes close to a
// rock foresees no contact, so a near miss stays quiet.
class DangerWarning {
public:
    static constexpr double kForesightSeconds = 1.5;
    // The tone sounds again only after the path has been clear this long,
    // so grazing past a rock does not keep it going.
    static constexpr double kRearmSeconds = 0.75;
    // How fast the glow fades once the path is clear, level per second.
    static constexpr float kFadePerSecond = 4.0f;

    DangerWarning() = default;
    DangerWarning(const DangerWarning&) = delete;
    DangerWarning& operator=(const DangerWarning&) = delete;

    // The distance to the first contact within the foresight, or a negative
    // number when the path ahead is clear (or the ship stands still).
    static float ForeseeContact(Universe& universe, const Camera& ship);

    void Tick(Universe& universe, const Camera& ship, double dt);
    // 0 while clear; toward 1 as the foreseen contact comes nearer in time.
    float GetLevel() const { return m_level; }
    float GetContactDistance() const { return m_contactDistance; }
    int CountTones() const { return m_cTones; }

    // The amber edge, drawn over the scene with the overlays.
    void Render(int width, int height) const;

private:
    float m_level = 0.0f;
    float m_contactDistance = -1.0f;
    double m_timeClear = kRearmSeconds; // armed from the start
    int m_cTones = 0;
};
