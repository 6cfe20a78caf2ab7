// SPDX-License-Identifier: MIT
#include "world/Body.h"

#include <cmath>

#include "math/Constants.h"
#include "math/util.h"
#include "world/Universe.h"
#include "world/WorldSounds.h"

// Turns and moves a body through the world: m_rotation holds the heading, SetVelocity aims
// m_velocity along it, and m_ptLookAt marks a point ahead. Tick turns first, then changes speed,
// then asks the shared Universe whether the path is free before it commits the new position. The
// turn must come first because SetVelocity reads m_rotation. MoveTo and Translate carry m_ptLookAt
// along with the position.
Universe* Body::m_puniverse = nullptr;

namespace {

const TQ3Vector3D kForward = {0.0f, 0.0f, -1.0f};
const double kTwoPi = 2.0 * kPi;

} // namespace

Body::Body(Universe* puniverse)
    : m_radius(0.1f),
      m_pos{0.0f, 0.0f, 0.0f},
      m_velocity{0.0f, 0.0f, 0.0f},
      m_speed(0.0f),
      m_accel(0.0f),
      m_minVelocity(0.0f),
      m_maxVelocity(1.0f),
      m_ptLookAt{0.0f, 0.0f, -1.0f},
      m_rotation{1.0f, 0.0f, 0.0f, 0.0f},
      m_axisRotation{0.0f, 0.0f, 0.0f},
      m_rotationRate(0.0f)
{
    m_puniverse = puniverse;
}

Body::Body(Universe* puniverse, const TQ3Vector3D& pos)
    : Body(puniverse)
{
    m_pos = pos;
}

void Body::SetDefaults()
{
    m_radius = 0.1f;
    m_pos = {0.0f, 0.0f, 0.0f};
    m_velocity = {0.0f, 0.0f, 0.0f};
    m_speed = 0.0f;
    m_accel = 0.0f;
    m_minVelocity = 0.0f;
    m_maxVelocity = 1.0f;
    m_ptLookAt = {0.0f, 0.0f, -1.0f};
    Q3Quaternion_SetIdentity(&m_rotation);
    m_rotationRate = 0.0f;
}

void Body::SetPos(float x, float y, float z) { m_pos = {x, y, z}; }

void Body::MoveTo(const TQ3Vector3D& pos)
{
    TQ3Vector3D offset;
    // Taken before m_pos is overwritten; afterwards the difference would be zero and m_ptLookAt
    // would stay behind.
    Vector3D_Subtract(&pos, &m_pos, &offset);
    m_pos = pos;
    Vector3D_Add(&m_ptLookAt, &offset, &m_ptLookAt);
}

void Body::MoveTo(float x, float y, float z) { MoveTo(TQ3Vector3D{x, y, z}); }

void Body::Translate(const TQ3Vector3D& offset)
{
    Vector3D_Add(&m_pos, &offset, &m_pos);
    Vector3D_Add(&m_ptLookAt, &offset, &m_ptLookAt);
}

void Body::SetMinMaxVelocity(float minVelocity, float maxVelocity)
{
    // New limits leave the current speed alone until the next SetVelocity, which Tick calls on
    // each step.
    m_minVelocity = minVelocity;
    m_maxVelocity = maxVelocity;
}

void Body::SetVelocity(const float& speed)
{
    m_speed = speed;
    // The minimum is tested first, so it wins if the limits cross. With limits 0 and 1, a request
    // for 1.5 gives 1.
    if (m_minVelocity > speed)
        m_speed = m_minVelocity;
    else if (speed > m_maxVelocity)
        m_speed = m_maxVelocity;

    TQ3Vector3D facing;
    Q3Vector3D_TransformQuaternion(&kForward, &m_rotation, &facing);
    Vector3D_Normalize(&facing, &facing);
    Vector3D_Scale(&facing, m_speed, &m_velocity);
}

void Body::SetRotationRate(const TQ3Vector3D& axis, float rate)
{
    m_axisRotation = axis;
    m_rotationRate = rate;
}

void Body::UpdateLookAt()
{
    TQ3Vector3D facing;
    Q3Vector3D_TransformQuaternion(&kForward, &m_rotation, &facing);
    Vector3D_Add(&m_pos, &facing, &m_ptLookAt);
}

void Body::SetRotation(float angle)
{
    TQ3Quaternion increment;
    Q3Quaternion_SetRotateAboutAxis(&increment, &m_axisRotation, angle);
    Q3Quaternion_Multiply(&m_rotation, &increment, &m_rotation);
    // Rounding error would otherwise build up over many small turns.
    Q3Quaternion_Normalize(&m_rotation, &m_rotation);
    UpdateLookAt();
}

void Body::TurnToFace(float x, float y, float z)
{
    const TQ3Vector3D target = {x, y, z};
    TQ3Vector3D cur, want;
    Vector3D_Subtract(&m_ptLookAt, &m_pos, &cur);
    Vector3D_Normalize(&cur, &cur);
    float wantLength;
    Vector3D_Subtract(&target, &m_pos, &want);
    Vector3D_Normalize(&want, &want, &wantLength);
    // A target at the body's own position has no direction; turning "toward"
    // it would leave a zero quaternion and the body could never face anywhere.
    if (wantLength <= 0.0f)
        return;
    Q3Quaternion_SetRotateVectorToVector(&m_rotation, &cur, &want);
    UpdateLookAt();
}

bool Body::SphereIntersects(const TQ3Vector3D& pt, float radius) const
{
    const float reach = radius + m_radius;
    // Comparing squares avoids a square root: radii 0.1 and 0.4 reach 0.5, so a squared distance
    // up to 0.25 intersects.
    return reach * reach >= DistSquared(m_pos, pt);
}

bool Body::Tick(double dt)
{
    // Whole turns are dropped first so that a very long step cannot overflow
    // the angle into a non-number.
    double angle = m_rotationRate * dt;
    if (std::fabs(angle) > kTwoPi)
        angle = std::fmod(angle, kTwoPi);
    SetRotation((float)angle);
    // Needed even with no acceleration, since it re-aims m_velocity along the new heading. Speed
    // 0.5 with acceleration 2 over 0.1 s asks for 0.7.
    SetVelocity((float)(m_accel * dt) + m_speed);

    TQ3Vector3D delta, direction;
    float length;
    Vector3D_Scale(&m_velocity, (float)dt, &delta);
    Vector3D_Normalize(&delta, &direction, &length);
    // Written as a negation so that a NaN length also stops here; the turn already made is kept.
    if (!(length > 0.0f))
        return false;

    TQ3Vector3D end;
    Vector3D_Add(&m_pos, &delta, &end);
    TQ3Vector3D hitPoint;
    float hitFraction;
    if (m_puniverse == nullptr || !m_puniverse->WillPathCollide(m_pos, end, m_radius, &hitPoint, &hitFraction)) {
        m_pos = end;
        Vector3D_Add(&m_ptLookAt, &delta, &m_ptLookAt);
        return false;
    }

    // m_pos is untouched, so the body stays where the step began but keeps its turn. The request
    // is still clamped, so a positive m_minVelocity remains as the speed.
    SetVelocity(0.0f);
    m_accel = 0.0f;
    PlayWorldSound(WorldSound::kWham);
    return true;
}
