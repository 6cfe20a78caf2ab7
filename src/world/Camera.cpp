// SPDX-License-Identifier: MIT
#include "world/Camera.h"

#include "math/Constants.h"

namespace {

// Drives a Body by throttle: Tick picks an acceleration towards the target speed, lets Body
// advance, then rebuilds m_up from the new rotation. Body's methods are not virtual, so a call
// through a Body pointer bypasses the versions here.
const TQ3Vector3D kUp = {0.0f, 1.0f, 0.0f};

} // namespace

Camera::Camera(Universe* puniverse)
    : Body(puniverse),
      m_maxAccel(0.1f),
      m_targetVPct(0.0f),
      m_maxRotation(0.1f),
      m_up{0.0f, 0.0f, 0.0f}
{
    SetDefaults();
}

void Camera::SetDefaults()
{
    SetPos(0.0f, 0.0f, 40.0f);
    m_ptLookAt = {0.0f, 0.0f, 0.0f};
    m_up = kUp;
    m_maxAccel = 0.1f;
    m_targetVPct = 0.0f;
    m_maxRotation = 0.1f;
    SetSize(0.1f);
}

void Camera::SetRotationRate(const TQ3Vector3D& axis, float deflection)
{
    // Deflection 0.5 with m_maxRotation 0.1 gives 0.05 turns, about 0.314 radians, per second.
    const float rate = (float)(2.0 * kPiFloat * (double)(deflection * m_maxRotation));
    Body::SetRotationRate(axis, rate);
}

void Camera::TurnToFace(float x, float y, float z)
{
    Body::TurnToFace(x, y, z);
    Q3Vector3D_TransformQuaternion(&kUp, &m_rotation, &m_up);
}

void Camera::GetFacingNormal(TQ3Vector3D* pnormal) const
{
    TQ3Vector3D facing;
    Vector3D_Subtract(&m_ptLookAt, &m_pos, &facing);
    Vector3D_Normalize(&facing, pnormal);
}

bool Camera::Tick(double dt)
{
    const float target = m_targetVPct * m_maxVelocity;
    if (target > m_speed)
        SetAccel(m_maxAccel);
    else if (m_speed > target)
        SetAccel(-m_maxAccel);
    else
        SetAccel(0.0f);

    const bool fRefused = Body::Tick(dt);
    // An open throttle would speed the ship up again on the next tick, towards the same obstacle.
    if (fRefused)
        m_targetVPct = 0.0f;
    Q3Vector3D_TransformQuaternion(&kUp, &m_rotation, &m_up);
    return fRefused;
}
