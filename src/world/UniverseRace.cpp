// SPDX-License-Identifier: MIT
// Time attack in the world: the clock at each gate, where the best run's
// ghost flies, and how far the ship trails or leads it.
#include "world/Universe.h"

#include "race/GhostPath.h"
#include "world/Camera.h"

double Universe::GetGateTime(int iGate) const
{
    return iGate >= 0 && iGate < kWaypointCount ? m_atimeGate[iGate] : -1.0;
}

void Universe::SetGhost(std::unique_ptr<GhostPath> pghost) { m_pghost = std::move(pghost); }

bool Universe::GetGhostPosition(TQ3Vector3D* ppos) const
{
    return !m_fPaused && GetGhostPositionAt(m_timeElapsed, ppos);
}

bool Universe::GetGhostPositionAt(double seconds, TQ3Vector3D* ppos) const
{
    if (m_pghost == nullptr)
        return false;
    return m_pghost->PositionAt(seconds, &ppos->x, &ppos->y, &ppos->z);
}

void Universe::GateTouched(int iGate)
{
    // Each gate counts once, in order (the finished race's parked gate too).
    if (iGate != m_cGatesTouched || iGate >= kWaypointCount)
        return;
    // The clock before this tick's step, like the finish time.
    m_atimeGate[iGate] = m_timeElapsed;
    ++m_cGatesTouched;
}

bool Universe::StartFromGate(int iGate)
{
    if (iGate < 1 || iGate > kWaypointCount - 1 || m_cGatesTouched != 0 || m_timeElapsed != 0.0)
        return false;
    for (int i = 0; i < iGate; ++i)
        GateTouched(i);
    const TQ3Vector3D& from = m_aptWaypoint[iGate - 1];
    const TQ3Vector3D& to = m_aptWaypoint[iGate];
    m_pcamera->Body::MoveTo(from);
    m_pcamera->TurnToFace(to.x, to.y, to.z);
    ActivateWaypoint(iGate);
    return true;
}

bool Universe::GetGhostGap(double* pseconds) const
{
    *pseconds = m_ghostGap;
    return m_fGhostGap;
}

void Universe::UpdateGhostGap()
{
    m_fGhostGap = false;
    // From the first gate on, beside the split it goes with; before, the
    // two have only just left the start together.
    if (m_pghost == nullptr || m_fPaused || IsRaceFinished() || m_cGatesTouched == 0)
        return;
    const TQ3Vector3D& pos = m_pcamera->m_pos;
    const int64_t ghostMs = m_pghost->NearestTime(pos.x, pos.y, pos.z, &m_iGhostCursor);
    if (ghostMs < 0)
        return;
    m_ghostGap = m_timeElapsed - double(ghostMs) / 1000.0;
    m_fGhostGap = true;
}
