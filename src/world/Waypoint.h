// SPDX-License-Identifier: MIT
#pragma once

#include "world/Body.h"

class Frustum;

// The spinning, spiked gate; one object is moved from waypoint to waypoint.
class Waypoint : public Body {
public:
    static constexpr float kRadius = 0.6f;
    static constexpr float kSpinRate = 1.5707964f; // a quarter turn per second

    explicit Waypoint(Universe* puniverse);
    Waypoint(Universe* puniverse, const TQ3Vector3D& pos);
    ~Waypoint() {}

    void SetDefaults();
    // Draws the gate when its centre is inside the frustum.
    void Render(const Frustum& frustum) const;
};
