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

void RacingLine::EraseLoops(const HopClear& fClear)
{
    const std::vector<GhostPoint>& apoint = m_path.Points();
    const size_t count = apoint.size();
    if (count < 3)
        return;
    GhostPath erased;
    int64_t asplitMs[8];
    int64_t clock = apoint[0].ms;
    erased.Append(apoint[0]);
    std::vector<float> alength; // along the path from the leg's first point
    size_t legStart = 0;
    for (int leg = 0; leg < 8; ++leg) {
        size_t legEnd = legStart;
        while (legEnd + 1 < count && apoint[legEnd + 1].ms <= m_asplitMs[leg])
            ++legEnd;
        alength.assign(1, 0.0f);
        for (size_t k = legStart + 1; k <= legEnd; ++k)
            alength.push_back(alength.back() + Distance(PointOf(apoint[k - 1]), PointOf(apoint[k])));
        size_t i = legStart;
        while (i < legEnd) {
            const TQ3Vector3D from = PointOf(apoint[i]);
            size_t j = i + 1;
            float hop = 0.0f;
            int cTries = 0;
            // The latest point the path comes back to wins: the whole loop goes.
            for (size_t k = legEnd; k >= i + 2 && cTries < kMaxHopTries; --k) {
                const float d = Distance(from, PointOf(apoint[k]));
                if (d > kLoopReach || alength[k - legStart] - alength[i - legStart] < 2.0f * d + kDetourExcess)
                    continue;
                ++cTries;
                if (fClear(from, PointOf(apoint[k]))) {
                    j = k;
                    hop = d;
                    break;
                }
            }
            int64_t dtMs = apoint[j].ms - apoint[i].ms;
            if (j > i + 1) {
                // The hop at the pace the pilot flew leaving the point.
                const float stride = Distance(from, PointOf(apoint[i + 1]));
                const int64_t strideMs = apoint[i + 1].ms - apoint[i].ms;
                const int64_t hopMs = stride > 1e-3f ? int64_t(float(strideMs) * hop / stride) : strideMs;
                dtMs = std::clamp<int64_t>(hopMs, strideMs, dtMs);
            }
            clock += std::max<int64_t>(1, dtMs);
            erased.Append({clock, apoint[j].x, apoint[j].y, apoint[j].z});
            i = j;
        }
        // The gate's clock moves with its leg's last point.
        asplitMs[leg] = clock + std::max<int64_t>(0, m_asplitMs[leg] - apoint[legEnd].ms);
        legStart = legEnd;
    }
    // What the pilot flew past its last gate, unchanged.
    for (size_t k = legStart + 1; k < count; ++k) {
        clock += std::max<int64_t>(1, apoint[k].ms - apoint[k - 1].ms);
        erased.Append({clock, apoint[k].x, apoint[k].y, apoint[k].z});
    }
    m_path = std::move(erased);
    std::copy(asplitMs, asplitMs + 8, m_asplitMs);
}

void RacingLine::Update(const TQ3Vector3D& shipPos, int cGates, const TQ3Vector3D& gate)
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
    float untilBead = kBeadSpacing; // the first bead a spacing on
    const auto walkTo = [&](const TQ3Vector3D& to) {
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
    };
    const int64_t endMs = apoint[nearest].ms + int64_t(kAheadSeconds * 1000.0);
    const int64_t stopMs = std::min(endMs, legToMs);
    for (; i + 1 < apoint.size() && apoint[i + 1].ms <= stopMs && int(m_abead.size()) < kMaxBeads; ++i)
        walkTo(PointOf(apoint[i + 1]));
    // The pilot touched the gate somewhere on its sphere; the line goes on
    // into its centre, so a ship that follows the beads to their end
    // touches it too.
    if (legToMs <= endMs && int(m_abead.size()) < kMaxBeads) {
        walkTo(gate);
        // The last bead stands in the gate itself, not a part-spacing short.
        if (!m_abead.empty() && Distance(m_abead.back(), gate) < 0.5f * kBeadSpacing)
            m_abead.back() = gate;
        else if (int(m_abead.size()) < kMaxBeads)
            m_abead.push_back(gate);
    }
    if (m_iNextBead < 0 && !m_abead.empty())
        m_iNextBead = int(m_abead.size()) - 1;
}

bool RacingLine::GetNextBead(TQ3Vector3D* ppos) const
{
    if (m_iNextBead < 0)
        return false;
    *ppos = m_abead[size_t(m_iNextBead)];
    return true;
}
