// SPDX-License-Identifier: MIT
#include "world/RacingLine.h"

#include <algorithm>
#include <cmath>

#include "math/util.h"

namespace {

float Distance(const TQ3Vector3D& a, const TQ3Vector3D& b) { return std::sqrt(DistSquared(a, b)); }

TQ3Vector3D PointOf(const GhostPoint& point) { return TQ3Vector3D{point.x, point.y, point.z}; }

} // namespace

RacingLine::RacingLine(const GhostPath& path, const int64_t asplitMs[8])
    : m_path(path)
{
    std::copy(asplitMs, asplitMs + 8, m_asplitMs);
    m_abead.reserve(kMaxBeads);
}

void RacingLine::Update(const TQ3Vector3D& shipPos, int cGates)
{
    m_abead.clear();
    m_iNextBead = -1;
    const std::vector<GhostPoint>& apoint = m_path.Points();
    if (apoint.size() < 2 || cGates < 0 || cGates >= 8)
        return;
    // The nearest point on the leg being flown only, so a path that crosses
    // itself never shows the ship another leg's line.
    const int64_t legFromMs = cGates == 0 ? 0 : m_asplitMs[cGates - 1];
    const int64_t legToMs = m_asplitMs[cGates];
    size_t nearest = apoint.size();
    float best = 0.0f;
    const auto legStart = std::lower_bound(apoint.begin(), apoint.end(), legFromMs,
                                           [](const GhostPoint& point, int64_t ms) { return point.ms < ms; });
    for (size_t i = size_t(legStart - apoint.begin()); i < apoint.size(); ++i) {
        if (apoint[i].ms > legToMs && nearest < apoint.size())
            break;
        const float d = Distance(PointOf(apoint[i]), shipPos);
        if (nearest == apoint.size() || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (nearest >= apoint.size())
        return;
    // From the nearest point's segment on: where along it the ship stands
    // level, then a bead every spacing units of the path.
    size_t i = std::min(nearest, apoint.size() - 2);
    TQ3Vector3D from = PointOf(apoint[i]);
    {
        const TQ3Vector3D to = PointOf(apoint[i + 1]);
        TQ3Vector3D run, toShip;
        Vector3D_Subtract(&to, &from, &run);
        Vector3D_Subtract(&shipPos, &from, &toShip);
        const float lengthSq = Vector3D_GetLengthSquared(&run);
        const float t = lengthSq > 0.0f ? std::clamp(Vector3D_Dot(&toShip, &run) / lengthSq, 0.0f, 1.0f) : 0.0f;
        Vector3D_Scale(&run, t, &run);
        Vector3D_Add(&from, &run, &from);
    }
    const int64_t endMs = apoint[nearest].ms + int64_t(kAheadSeconds * 1000.0);
    float untilBead = kBeadSpacing; // the first bead a spacing on
    while (i + 1 < apoint.size() && apoint[i + 1].ms <= endMs && int(m_abead.size()) < kMaxBeads) {
        const TQ3Vector3D to = PointOf(apoint[i + 1]);
        float left = Distance(from, to);
        while (left >= untilBead && int(m_abead.size()) < kMaxBeads) {
            TQ3Vector3D step;
            Vector3D_Subtract(&to, &from, &step);
            Vector3D_Scale(&step, untilBead / left, &step);
            Vector3D_Add(&from, &step, &from);
            left -= untilBead;
            untilBead = kBeadSpacing;
            m_abead.push_back(from);
            if (m_iNextBead < 0 && Distance(from, shipPos) >= kNextBeadDistance)
                m_iNextBead = int(m_abead.size()) - 1;
        }
        untilBead -= left;
        from = to;
        ++i;
    }
}

bool RacingLine::GetNextBead(TQ3Vector3D* ppos) const
{
    if (m_iNextBead < 0)
        return false;
    *ppos = m_abead[size_t(m_iNextBead)];
    return true;
}
