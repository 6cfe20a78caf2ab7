// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

class Universe;

// What the pilot knows of the asteroid field: how close a point or a straight
// stretch comes to any asteroid, for a ship of the world's own radius. Reads
// the field only (no asteroid is moved), so planning never changes the race.
class PilotField {
public:
    explicit PilotField(const Universe& universe);

    // How far the ship's centre at p is from touching the nearest asteroid,
    // at most cap (nearer asteroids than cap are all that is looked at).
    float Clearance(const TQ3Vector3D& p, float cap) const;
    // Whether the ship, its radius grown by margin, can fly straight from a to b.
    bool IsSegmentClear(const TQ3Vector3D& a, const TQ3Vector3D& b, float margin) const;

    // The way off the asteroids the ship at p touches (within touching of
    // their reach): a unit direction that moves off every one of them, clear
    // for a short way, leaning toward the point toward. False when the ship
    // touches none, or no such way is found.
    bool WayOut(const TQ3Vector3D& p, const TQ3Vector3D& toward, float touching, TQ3Vector3D* pdir) const;

    float GetShipRadius() const { return m_shipRadius; }

private:
    // Calls visit(site, radius) for every asteroid within reach of the box
    // around a and b, until visit returns false.
    template <typename Visit>
    void ForEachRoidNear(const TQ3Vector3D& a, const TQ3Vector3D& b, float reach, Visit visit) const;
    bool IsPieceClear(const TQ3Vector3D& a, const TQ3Vector3D& b, float margin) const;

    const Universe& m_universe;
    float m_shipRadius;
    float m_maxRoidRadius;
};
