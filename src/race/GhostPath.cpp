// SPDX-License-Identifier: MIT
#include "race/GhostPath.h"

#include <algorithm>
#include <cmath>

// Records a ship's path as timed points and answers two questions about it: where the ship was at
// a given time, and when it was nearest to a given place. Sample thins live positions and passes
// them to Append, which keeps the times strictly rising; both lookups rely on that order. Each
// lookup starts from where the last one ended, PositionAt with a cursor in the object and
// NearestTime with one held by the caller.
void GhostPath::Sample(int64_t ms, float x, float y, float z)
{
    if (!m_apoint.empty() && ms - m_apoint.back().ms < kStepMs)
        return;
    Append(GhostPoint{ms, x, y, z});
}

bool GhostPath::Append(const GhostPoint& point)
{
    if (m_apoint.size() >= kMaxPoints || !std::isfinite(point.x) || !std::isfinite(point.y) ||
        !std::isfinite(point.z) || point.ms < 0)
        return false;
    // Equal times are refused as well, so neighbouring points always have a positive span to
    // divide by.
    if (!m_apoint.empty() && point.ms <= m_apoint.back().ms)
        return false;
    m_apoint.push_back(point);
    return true;
}

bool GhostPath::PositionAt(double seconds, float* px, float* py, float* pz) const
{
    if (m_apoint.empty())
        return false;
    const double ms = seconds * 1000.0;
    const size_t count = m_apoint.size();
    // The first point at or after ms, found from the last one used.
    size_t i = std::min(m_iCursor, count - 1);
    // Steps back when the clock was turned back, such as for a new race, then forward. With points
    // at 100 and 200 ms, 0.15 s stops at the second and gives f = 0.5.
    while (i > 0 && double(m_apoint[i - 1].ms) >= ms)
        --i;
    while (i < count && double(m_apoint[i].ms) < ms)
        ++i;
    // This can equal count, one past the last point, which is why the next call clamps it. The
    // write happens in a const method, so threads must not share a path without a lock.
    m_iCursor = i;
    const GhostPoint* pa;
    const GhostPoint* pb;
    if (i == 0) {
        pa = pb = &m_apoint[0];
    } else if (i == count) {
        pa = pb = &m_apoint[count - 1];
    } else {
        pa = &m_apoint[i - 1];
        pb = &m_apoint[i];
    }
    const double span = double(pb->ms - pa->ms);
    const float f = span > 0.0 ? float((ms - double(pa->ms)) / span) : 0.0f;
    *px = pa->x + (pb->x - pa->x) * f;
    *py = pa->y + (pb->y - pa->y) * f;
    *pz = pa->z + (pb->z - pa->z) * f;
    return true;
}

int64_t GhostPath::NearestTime(float x, float y, float z, size_t* pcursor) const
{
    if (m_apoint.empty())
        return -1;
    // Ten points a second: a few seconds either way covers any racer's pace.
    const size_t back = 30, ahead = 80;
    const size_t count = m_apoint.size();
    // A cursor beyond the end, perhaps kept from a longer path, is pulled back to the last point.
    const size_t from = *pcursor > back ? std::min(*pcursor - back, count - 1) : 0;
    const size_t to = std::min(count - 1, *pcursor + ahead);
    size_t best = from;
    float bestDistance = -1.0f;
    for (size_t i = from; i <= to; ++i) {
        const GhostPoint& point = m_apoint[i];
        const float dx = point.x - x, dy = point.y - y, dz = point.z - z;
        const float d = dx * dx + dy * dy + dz * dz;
        // Squared distances order the same way as real ones. On a tie the earlier point stays.
        if (bestDistance < 0.0f || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    *pcursor = best;
    return m_apoint[best].ms;
}
