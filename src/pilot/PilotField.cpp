// SPDX-License-Identifier: MIT
#include "pilot/PilotField.h"

#include "math/util.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Squared distance from p to the segment a-b.
float SegmentDistanceSquared(const TQ3Vector3D& p, const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    // Projects p onto the line and clamps to the segment's ends. With a = (0,0,0), b = (2,0,0), p
    // = (3,1,0), t = 6/4 is clamped to 1, the nearest point is b and the result is 2. When a
    // equals b, t stays 0 and the distance to a comes back, with no division by zero.
    TQ3Vector3D ab, ap;
    Vector3D_Subtract(&b, &a, &ab);
    Vector3D_Subtract(&p, &a, &ap);
    const float lengthSquared = Vector3D_GetLengthSquared(&ab);
    float t = lengthSquared > 0.0f ? Vector3D_Dot(&ap, &ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const TQ3Vector3D nearest = {a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t};
    const float dx = p.x - nearest.x, dy = p.y - nearest.y, dz = p.z - nearest.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Both radii are read once here, so a later change of the setting isn't seen. The universe is held
// by reference and must outlive this object.
PilotField::PilotField(const Universe& universe)
    : m_universe(universe),
      m_shipRadius(universe.GetCamera()->m_radius),
      m_maxRoidRadius(GameSettings::GetFloatParam(SettingKey::kAsteroidsMaxR))
{}

template <typename Visit>
void PilotField::ForEachRoidNear(const TQ3Vector3D& a, const TQ3Vector3D& b, float reach, Visit visit) const
{
    // Asteroids sit at whole-number sites, so the box is rounded inward: x = 2.3 with reach 0.9
    // spans 1.4 to 3.2 and visits sites 2 and 3. It is a box, not a sphere, so visitors must test
    // the real distance themselves.
    const int x0 = std::max(0, (int)std::ceil(std::min(a.x, b.x) - reach));
    const int x1 = (int)std::floor(std::max(a.x, b.x) + reach);
    const int y0 = std::max(0, (int)std::ceil(std::min(a.y, b.y) - reach));
    const int y1 = (int)std::floor(std::max(a.y, b.y) + reach);
    const int z0 = std::max(0, (int)std::ceil(std::min(a.z, b.z) - reach));
    const int z1 = (int)std::floor(std::max(a.z, b.z) + reach);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z)
                if (const Roid* proid = m_universe.RoidAtSite(x, y, z))
                    if (!visit(TQ3Vector3D{(float)x, (float)y, (float)z}, proid->m_radius))
                        return;
}

float PilotField::Clearance(const TQ3Vector3D& p, float cap) const
{
    float best = cap;
    // The reach takes the largest radius because an asteroid's own is known only once it is
    // visited. The gap turns negative where the ship overlaps one.
    ForEachRoidNear(p, p, m_maxRoidRadius + m_shipRadius + cap, [&](const TQ3Vector3D& site, float radius) {
        const float gap = std::sqrt(DistSquared(p, site)) - radius - m_shipRadius;
        best = std::min(best, gap);
        return true;
    });
    return best;
}

bool PilotField::IsPieceClear(const TQ3Vector3D& a, const TQ3Vector3D& b, float margin) const
{
    bool fClear = true;
    ForEachRoidNear(a, b, m_maxRoidRadius + m_shipRadius + margin, [&](const TQ3Vector3D& site, float radius) {
        const float touch = radius + m_shipRadius + margin;
        fClear = SegmentDistanceSquared(site, a, b) >= touch * touch;
        // Already touching, as the world's foresight sees it: moving off
        // (or along) is free, only going deeper is a contact.
        if (!fClear && DistSquared(a, site) < touch * touch)
            fClear = DistSquared(b, site) >= DistSquared(a, site);
        // Returning false ends the walk at the first contact; otherwise the next asteroid would
        // overwrite the verdict.
        return fClear;
    });
    return fClear;
}

bool PilotField::IsSegmentClear(const TQ3Vector3D& a, const TQ3Vector3D& b, float margin) const
{
    // Pieces of about one unit keep each site box small on long stretches.
    const float length = std::sqrt(DistSquared(a, b));
    // A length of 2.4 gives three pieces of 0.8, and a zero length still gives one, so the point
    // itself is tested.
    const int pieces = std::max(1, (int)std::ceil(length));
    TQ3Vector3D from = a;
    for (int i = 1; i <= pieces; ++i) {
        const float t = (float)i / (float)pieces;
        // The last piece ends on b itself, free of rounding.
        const TQ3Vector3D to =
            i == pieces ? b : TQ3Vector3D{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        if (!IsPieceClear(from, to, margin))
            return false;
        from = to;
    }
    return true;
}

bool PilotField::WayOut(const TQ3Vector3D& p, const TQ3Vector3D& toward, float touching, TQ3Vector3D* pdir) const
{
    // Outward normals of the asteroids touched.
    std::vector<TQ3Vector3D> anormal;
    ForEachRoidNear(p, p, m_maxRoidRadius + m_shipRadius + touching, [&](const TQ3Vector3D& site, float radius) {
        TQ3Vector3D out;
        Vector3D_Subtract(&p, &site, &out);
        float distance;
        Vector3D_Normalize(&out, &out, &distance);
        // At an asteroid's very centre there is no outward direction, so that one is left out.
        if (distance - radius - m_shipRadius < touching && distance > 0.0f)
            anormal.push_back(out);
        return true;
    });
    if (anormal.empty())
        return false;
    TQ3Vector3D goal;
    Vector3D_Subtract(&toward, &p, &goal);
    float goalDistance;
    Vector3D_Normalize(&goal, &goal, &goalDistance);
    // With p already at toward there is no goal direction; a zero vector leaves the score to the
    // outward part alone.
    if (!(goalDistance > 0.0f))
        goal = {0.0f, 0.0f, 0.0f};
    // The directions to a 7x7x7 cube's surface: fine enough to find a gap
    // between a few touching asteroids. Each must leave every one of them at
    // a clear angle, since the ship turns onto it only so exactly.
    const float kLeastOutward = 0.25f;
    const float kClearReach = 0.6f;
    const int kSide = 3;
    float bestScore = -1.0e9f;
    bool fFound = false;
    for (int x = -kSide; x <= kSide; ++x)
        for (int y = -kSide; y <= kSide; ++y)
            for (int z = -kSide; z <= kSide; ++z) {
                // Skips the cube's inside, leaving 343 - 125 = 218 directions.
                if (std::max({std::abs(x), std::abs(y), std::abs(z)}) != kSide)
                    continue;
                TQ3Vector3D dir = {(float)x, (float)y, (float)z};
                Vector3D_Normalize(&dir, &dir);
                // The smallest dot product belongs to the asteroid that the direction clears
                // least; 0.25 means about 14 degrees off its tangent plane.
                float leastOutward = 1.0f;
                for (const TQ3Vector3D& normal : anormal)
                    leastOutward = std::min(leastOutward, Vector3D_Dot(&dir, &normal));
                if (leastOutward < kLeastOutward)
                    continue;
                // Goal counts half: 0.4 outward and straight at the goal scores 0.9, beating 0.8
                // outward with a goal cosine of -0.2, which scores 0.7.
                const float score = leastOutward + 0.5f * Vector3D_Dot(&dir, &goal);
                // Comes before the segment test, so the costly site walk runs only for a direction
                // that would win.
                if (score <= bestScore)
                    continue;
                const TQ3Vector3D ahead = {p.x + dir.x * kClearReach, p.y + dir.y * kClearReach,
                                           p.z + dir.z * kClearReach};
                if (!IsSegmentClear(p, ahead, 0.0f))
                    continue;
                bestScore = score;
                *pdir = dir;
                fFound = true;
            }
    // When false, *pdir has not been written.
    return fFound;
}
