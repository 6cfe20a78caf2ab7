// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

class Universe;

// Anything in the world with a place and a heading: the ship, the gate and
// every asteroid. Forward is local -z, up is local +y.
class Body {
public:
    explicit Body(Universe* puniverse);
    Body(Universe* puniverse, const TQ3Vector3D& pos);
    ~Body() {}

    void SetDefaults();
    void SetSize(float radius) { m_radius = radius; }

    void SetPos(const TQ3Vector3D& pos) { m_pos = pos; }
    void SetPos(float x, float y, float z);
    void MoveTo(const TQ3Vector3D& pos);
    void MoveTo(float x, float y, float z);
    void Translate(const TQ3Vector3D& offset);

    void SetMinMaxVelocity(float minVelocity, float maxVelocity);
    void SetAccel(const float& accel) { m_accel = accel; }
    void SetVelocity(const float& speed);

    // The axis is kept as given (not normalised); rate in radians per second.
    void SetRotationRate(const TQ3Vector3D& axis, float rate);
    // Turns by an increment (radians) about the spin axis.
    void SetRotation(float angle);
    void TurnToFace(float x, float y, float z);

    // Inclusive: spheres that exactly touch intersect.
    bool SphereIntersects(const TQ3Vector3D& pt, float radius) const;

    // Advances by dt seconds; true when the step was refused because it would
    // have hit an asteroid.
    bool Tick(double dt);

    float m_radius;
    TQ3Vector3D m_pos;
    TQ3Vector3D m_velocity;
    float m_speed;
    float m_accel;
    float m_minVelocity;
    float m_maxVelocity;
    TQ3Vector3D m_ptLookAt;
    TQ3Quaternion m_rotation;
    TQ3Vector3D m_axisRotation;
    float m_rotationRate;

    // The live world; every body's construction points it at its own world.
    static Universe* m_puniverse;

private:
    void UpdateLookAt();
};
