// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "math/Constants.h"
#include "math/util.h"
#include "text/Overlay.h"
#include "world/Camera.h"
#include "world/GateMarker.h"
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

void DangerSightPlacement(const DangerSight& sight, const TQ3Vector3D& shipPos, const TQ3Vector3D& facing,
                          const TQ3Vector3D& up, int width, int height, DangerSightPlace* pplace)
{
    *pplace = DangerSightPlace();
    if (sight.contactDistance < 0.0f || width <= 0 || height <= 0)
        return;
    const float scale = OverlayViewScale(width, height);
    const float w = float(width), h = float(height);
    float x, y, ahead;
    if (sight.fRock && ProjectIntoView(shipPos, facing, up, sight.rockCentre, width, height, &x, &y, &ahead)) {
        // Whole inside the view and clear of the cockpit, like the gate's
        // marker: a rock at the edge, or one filling the view, is bracketed
        // as near its place as the view allows.
        const float inset = 4.0f * scale;
        const float bottom = (1.0f - kMarkerBottomShare) * h;
        const float most = std::max(1.0f, std::min(w - 2.0f * inset, bottom - inset) / 2.0f);
        const float least = 12.0f * scale;
        // Smaller rather than off its centre while the projection is in
        // view; slid inward only once it is at its smallest.
        const float room = std::min({x - inset, w - inset - x, y - inset, bottom - y});
        const float wanted = std::clamp(ViewPixelsAcross(sight.rockRadius, ahead, height), least, 0.4f * h);
        const float r = std::min(std::max(least, std::min(wanted, room)), most);
        pplace->fBracket = true;
        pplace->bracketRadius = r;
        pplace->bracketX = std::clamp(x, inset + r, std::max(inset + r, w - inset - r));
        pplace->bracketY = std::clamp(y, inset + r, std::max(inset + r, bottom - r));
    }
    // Right and up in the ship's frame are right and up in the view.
    const float dx = sight.openRight, dy = -sight.openUp;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (sight.fOpen && length > 0.0f) {
        const float reach = 0.11f * h;
        pplace->fChevron = true;
        pplace->chevronDx = dx / length;
        pplace->chevronDy = dy / length;
        pplace->chevronX = w / 2.0f + pplace->chevronDx * reach;
        pplace->chevronY = h / 2.0f + pplace->chevronDy * reach;
        pplace->chevronSize = 0.045f * h;
    }
}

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
    ViewRightAndUp(facing, ship.m_up, &right, &up);
    // The goal's side and the rock's, as sines off the heading and a unit
    // direction across it.
    TQ3Vector3D toGoal;
    Vector3D_Subtract(&goal, &ship.m_pos, &toGoal);
    const float goalDistance = std::sqrt(Vector3D_GetLengthSquared(&toGoal));
    const float goalScale = goalDistance > 0.0f ? 1.0f / goalDistance : 0.0f;
    const float goalRight = Vector3D_Dot(&toGoal, &right) * goalScale, goalUp = Vector3D_Dot(&toGoal, &up) * goalScale;
    float rockRight = 0.0f, rockUp = 0.0f;
    if (psight->fRock) {
        TQ3Vector3D toRock;
        Vector3D_Subtract(&psight->rockCentre, &ship.m_pos, &toRock);
        rockRight = Vector3D_Dot(&toRock, &right);
        rockUp = Vector3D_Dot(&toRock, &up);
        const float across = std::sqrt(rockRight * rockRight + rockUp * rockUp);
        // A rock dead ahead has no side: the goal alone decides.
        const float rockScale = across > 1e-3f ? kAwayFromRockWeight / across : 0.0f;
        rockRight *= rockScale;
        rockUp *= rockScale;
    }
    // The eight ways round, those pointing nearest the goal's side and
    // farthest from the rock's first.
    struct Way {
        float right, up, score;
    } aways[8];
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4.0;
        aways[i] = {float(std::cos(a)), float(std::sin(a)), 0.0f};
        aways[i].score = aways[i].right * (goalRight - rockRight) + aways[i].up * (goalUp - rockUp);
    }
    std::stable_sort(std::begin(aways), std::end(aways), [](const Way& a, const Way& b) { return a.score > b.score; });
    float farthest = psight->contactDistance;
    const float nearReach = MinimumReach(universe, ship);
    for (const TurnRing& ring : kaTurnRings) {
        if (ring.fNearOnly && psight->contactDistance >= nearReach)
            break;
        const float ringReach = ring.fNearOnly ? std::min(reach, nearReach) : reach;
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
            const float distance = ContactAlong(universe, ship, heading, ringReach, &contact);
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
