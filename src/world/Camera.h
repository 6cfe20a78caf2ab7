// SPDX-License-Identifier: MIT
#pragma once

#include "world/Body.h"

// The player's ship, which is also the viewpoint.
class Camera : public Body {
public:
    explicit Camera(Universe* puniverse);
    virtual ~Camera() {}

    void SetDefaults();
    void SetMaxAcceleration(float accel) { m_maxAccel = accel; }
    void SetMaxRotation(float rotationsPerSecond) { m_maxRotation = rotationsPerSecond; }
    // Throttle as a fraction of the top speed; stored unclamped.
    void SetTargetVPct(float vpct) { m_targetVPct = vpct; }
    float GetTargetVPct() const { return m_targetVPct; }

    // Steering: deflection 1 turns m_maxRotation full turns per second.
    void SetRotationRate(const TQ3Vector3D& axis, float deflection);
    void TurnToFace(float x, float y, float z);
    void GetFacingNormal(TQ3Vector3D* pnormal) const;
    void LookAt() const;

    // True when the step was refused (the throttle is then closed).
    bool Tick(double dt);

    float m_maxAccel;
    float m_targetVPct;
    float m_maxRotation;
    TQ3Vector3D m_up;
};
