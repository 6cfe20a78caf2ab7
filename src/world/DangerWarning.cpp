// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "math/Constants.h"
#include "world/Camera.h"
#include "world/Universe.h"
#include "world/WorldSounds.h"

namespace {

// The first contact along heading within reach, as a distance from the ship
// (negative: clear), and the ship's centre there.
float ContactAlong(Universe& universe, const Camera& ship, const TQ3Vector3D& heading, float reach,
                   TQ3Vector3D* pcontact)
{
    TQ3Vector3D ahead, end;
    Vector3D_Scale(&heading, reach, &ahead);
    Vector3D_Add(&ship.m_pos, &ahead, &end);
    float hitFraction;
    if (!universe.WillPathCollide(ship.m_pos, end, ship.m_radius, pcontact, &hitFraction))
        return -1.0f;
    TQ3Vector3D toHit;
    Vector3D_Subtract(pcontact, &ship.m_pos, &toHit);
    return std::sqrt(Vector3D_GetLengthSquared(&toHit));
}

} // namespace

float DangerWarning::MinimumReach(const Universe& universe, const Camera& ship)
{
    return 4.0f * ship.m_radius + universe.GetLargestRoidRadius();
}

float DangerWarning::Reach(const Universe& universe, const Camera& ship)
{
    const float bySpeed = ship.m_speed * float(kForesightSeconds);
    // A speed that is no number foresees only the minimum.
    return bySpeed > 0.0f ? std::max(bySpeed, MinimumReach(universe, ship)) : MinimumReach(universe, ship);
}

float DangerWarning::ForeseeContact(Universe& universe, const Camera& ship)
{
    TQ3Vector3D facing, contact;
    ship.GetFacingNormal(&facing);
    return ContactAlong(universe, ship, facing, Reach(universe, ship), &contact);
}

void DangerWarning::Foresee(Universe& universe, const Camera& ship, const TQ3Vector3D& goal, DangerSight* psight)
{
    *psight = DangerSight();
    const float reach = Reach(universe, ship);
    TQ3Vector3D facing;
    ship.GetFacingNormal(&facing);
    psight->contactDistance = ContactAlong(universe, ship, facing, reach, &psight->contact);
    if (psight->contactDistance < 0.0f)
        return;
    psight->fRock = universe.FindRoidTouching(psight->contact, ship.m_radius, &psight->rockCentre, &psight->rockRadius);

    // The ship's frame across the heading.
    TQ3Vector3D right, up;
    Vector3D_Cross(&facing, &ship.m_up, &right);
    Vector3D_Normalize(&right, &right);
    Vector3D_Cross(&right, &facing, &up);
    TQ3Vector3D toGoal;
    Vector3D_Subtract(&goal, &ship.m_pos, &toGoal);
    const float goalRight = Vector3D_Dot(&toGoal, &right), goalUp = Vector3D_Dot(&toGoal, &up);
    // The eight ways round, those pointing nearest the goal's side first.
    struct Way {
        float right, up, score;
    } aways[8];
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4.0;
        aways[i] = {float(std::cos(a)), float(std::sin(a)), 0.0f};
        aways[i].score = aways[i].right * goalRight + aways[i].up * goalUp;
    }
    std::stable_sort(std::begin(aways), std::end(aways), [](const Way& a, const Way& b) { return a.score > b.score; });
    float farthest = psight->contactDistance;
    for (const TurnRing& ring : kaTurnRings) {
        const float c = float(std::cos(ring.degrees * kPi / 180.0));
        const float s = float(std::sin(ring.degrees * kPi / 180.0));
        for (int i = 0; i < ring.cWays; ++i) {
            const Way& way = aways[i];
            TQ3Vector3D heading = {
                c * facing.x + s * (way.right * right.x + way.up * up.x),
                c * facing.y + s * (way.right * right.y + way.up * up.y),
                c * facing.z + s * (way.right * right.z + way.up * up.z),
            };
            Vector3D_Normalize(&heading, &heading);
            TQ3Vector3D contact;
            const float distance = ContactAlong(universe, ship, heading, reach, &contact);
            // A clear turn ends the search; else the one that gets farthest.
            if (distance < 0.0f || distance > farthest + ship.m_radius) {
                psight->fOpen = true;
                psight->openHeading = heading;
                psight->openRight = way.right;
                psight->openUp = way.up;
                if (distance < 0.0f)
                    return;
                farthest = distance;
            }
        }
    }
}

void DangerWarning::Tick(Universe& universe, const Camera& ship, const TQ3Vector3D& goal, double dt)
{
    Foresee(universe, ship, goal, &m_sight);
    float target = 0.0f;
    if (m_sight.contactDistance >= 0.0f) {
        // Near in time, or near at all: a slow ship beside a rock is warned
        // as strongly as a fast one a second away.
        const double secondsAway = ship.m_speed > 0.0f ? m_sight.contactDistance / ship.m_speed : 1e9;
        const float byTime = float(std::clamp(1.0 - secondsAway / kForesightSeconds, 0.0, 1.0));
        const float byDistance = std::clamp(1.0f - m_sight.contactDistance / MinimumReach(universe, ship), 0.0f, 1.0f);
        // Even a contact at the far end of the foresight shows a little.
        target = std::max({byTime, byDistance, 0.15f});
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
