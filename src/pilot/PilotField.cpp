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

namespace {

// Squared distance from p to the segment a-b.
float SegmentDistanceSquared(const TQ3Vector3D& p, const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    TQ3Vector3D ab, ap;
    Vector3D_Subtract(&b, &a, &ab);
    Vector3D_Subtract(&p, &a, &ap);
    const float lengthSquared = Vector3D_GetLengthSquared(&ab);
    // When a and b coincide the segment has no length, so t stays 0 and the distance is measured
    // to a instead of dividing by zero.
    float t = lengthSquared > 0.0f ? Vector3D_Dot(&ap, &ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const TQ3Vector3D nearest = {a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t};
    const float dx = p.x - nearest.x, dy = p.y - nearest.y, dz = p.z - nearest.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Both radii are read once here. The search boxes below are sized from m_maxRoidRadius, so they
// reach every touching asteroid only while none is larger than that setting.
PilotField::PilotField(const Universe& universe)
    : m_universe(universe),
      m_shipRadius(universe.GetCamera()->m_radius),
      m_maxRoidRadius(GameSettings::GetFloatParam(SettingKey::kAsteroidsMaxR))
{}

template <typename Visit>
void PilotField::ForEachRoidNear(const TQ3Vector3D& a, const TQ3Vector3D& b, float reach, Visit visit) const
{
    // Asteroid sites have whole-number coordinates, so rounding the low side up and the high side
    // down visits just the sites inside the box. With a.x = b.x = 2.3 and reach 1, x runs from 2
    // to 3.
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
    ForEachRoidNear(p, p, m_maxRoidRadius + m_shipRadius + cap, [&](const TQ3Vector3D& site, float radius) {
        // The gap is negative when the ship overlaps the asteroid, so the result has an upper
        // limit of cap but no lower limit of zero.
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
        // Comparing squares avoids a square root for each asteroid.
        fClear = SegmentDistanceSquared(site, a, b) >= touch * touch;
        // Already touching, as the world's foresight sees it: moving off
        // (or along) is free, only going deeper is a contact.
        if (!fClear && DistSquared(a, site) < touch * touch)
            fClear = DistSquared(b, site) >= DistSquared(a, site);
        // The first contact ends the visit, so fClear keeps that false.
        return fClear;
    });
    return fClear;
}

bool PilotField::IsSegmentClear(const TQ3Vector3D& a, const TQ3Vector3D& b, float margin) const
{
    // Pieces of about one unit keep each site box small on long stretches.
    const float length = std::sqrt(DistSquared(a, b));
    // At least one piece is tested even when a equals b. A length of 2.5 gives 3 pieces, ending at
    // t = 1/3, 2/3 and 1.
    const int pieces = std::max(1, (int)std::ceil(length));
    TQ3Vector3D from = a;
    for (int i = 1; i <= pieces; ++i) {
        const float t = (float)i / (float)pieces;
        // The last piece ends on b itself, so rounding cannot leave the end point untested.
        const TQ3Vector3D to =
            i == pieces ? b : TQ3Vector3D{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        if (!IsPieceClear(from, to, margin))
            return false;
        from = to;
    }
    return true;
}
