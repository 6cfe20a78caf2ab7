// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <algorithm>
#include <cmath>

#include "world/Camera.h"
#include "world/Universe.h"
#include "world/WorldSounds.h"

float DangerWarning::ForeseeContact(Universe& universe, const Camera& ship)
{
    const float reach = ship.m_speed * float(kForesightSeconds);
    if (!(reach > 0.0f))
        return -1.0f;
    TQ3Vector3D facing, ahead, end;
    ship.GetFacingNormal(&facing);
    Vector3D_Scale(&facing, reach, &ahead);
    Vector3D_Add(&ship.m_pos, &ahead, &end);
    TQ3Vector3D hitPoint;
    float hitFraction;
    if (!universe.WillPathCollide(ship.m_pos, end, ship.m_radius, &hitPoint, &hitFraction))
        return -1.0f;
    TQ3Vector3D toHit;
    Vector3D_Subtract(&hitPoint, &ship.m_pos, &toHit);
    return std::sqrt(Vector3D_GetLengthSquared(&toHit));
}

void DangerWarning::Tick(Universe& universe, const Camera& ship, double dt)
{
    m_contactDistance = ForeseeContact(universe, ship);
    float target = 0.0f;
    if (m_contactDistance >= 0.0f) {
        const double secondsAway = m_contactDistance / ship.m_speed;
        target = float(std::clamp(1.0 - secondsAway / kForesightSeconds, 0.0, 1.0));
        // Even a contact at the far end of the foresight shows a little.
        target = std::max(target, 0.15f);
        if (m_timeClear >= kRearmSeconds) {
            ++m_cTones;
            PlayWorldSound(WorldSound::kWarning);
        }
        m_timeClear = 0.0;
    } else {
        m_timeClear += dt;
    }
    m_level = std::max(target, m_level - kFadePerSecond * float(dt));
}
