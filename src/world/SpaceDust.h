// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

#include <vector>

// Specks of dust standing still in space around the ship, drawn as streaks
// along its flight: more of them and longer the faster it goes, and sweeping
// across the view as it turns. They fill a cube that follows the ship: a
// speck left behind reappears on the far side. Their places come from a
// generator of their own, so the field's draws are untouched. No GL:
// SpaceDustRender.cpp draws them.
class SpaceDust {
public:
    static constexpr int kSpecks = 400;
    static constexpr float kCubeSize = 8.0f;
    // A streak is where the speck seemed to be this long ago.
    static constexpr float kStreakSeconds = 0.15f;

    SpaceDust();

    // Keeps every speck inside the cube round the ship.
    void Follow(const TQ3Vector3D& shipPos);
    const std::vector<TQ3Vector3D>& GetSpecks() const { return m_aspeck; }
    // How many of the specks show at that share of the top speed (0 to 1).
    static int CountShown(float speedShare);

    // Streaks for a ship at shipPos moving at velocity; speedShare its
    // share of the top speed.
    void Render(const TQ3Vector3D& shipPos, const TQ3Vector3D& velocity, float speedShare) const;

private:
    std::vector<TQ3Vector3D> m_aspeck;
};
