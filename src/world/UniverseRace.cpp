// SPDX-License-Identifier: MIT
// Time attack in the world: the clock at each gate, the split read-out
// against the best run on this field, and where that run's ghost flies.
#include "world/Universe.h"

#include "gfx/Overlay.h"
#include "platform/Localization.h"
#include "race/GhostPath.h"
#include "race/RaceTime.h"

#include <string>

double Universe::GetGateTime(int iGate) const
{
    return iGate >= 0 && iGate < kWaypointCount ? m_atimeGate[iGate] : -1.0;
}

void Universe::SetBestSplits(const int64_t* psplitsMs)
{
    m_fHasBestSplits = psplitsMs != nullptr;
    for (int i = 0; i < kWaypointCount; ++i)
        m_asplitBestMs[i] = psplitsMs ? psplitsMs[i] : 0;
}

void Universe::SetGhost(GhostPath* pghost)
{
    delete m_pghost;
    m_pghost = pghost;
}

bool Universe::GetGhostPosition(TQ3Vector3D* ppos) const
{
    if (m_pghost == nullptr || m_fPaused)
        return false;
    return m_pghost->PositionAt(m_timeElapsed, &ppos->x, &ppos->y, &ppos->z);
}

bool Universe::IsSplitShown() const
{
    return m_timeSplitShown >= 0.0 && m_timeElapsed - m_timeSplitShown < kSplitShowSeconds;
}

void Universe::GateTouched(int iGate)
{
    // Each gate counts once, in order (the finished race's parked gate too).
    if (iGate != m_cGatesTouched || iGate >= kWaypointCount)
        return;
    // The clock before this tick's step, like the finish time.
    m_atimeGate[iGate] = m_timeElapsed;
    ++m_cGatesTouched;
    m_timeSplitShown = m_timeElapsed;
    if (m_poverlaySplit == nullptr)
        return;
    const int64_t ms = RaceMilliseconds(m_timeElapsed);
    // Labelled, so it reads as this gate's time and not the race clock.
    std::string text = LocalizedString("Gate ") + std::to_string(iGate + 1) + "  " + FormatRaceTime(ms);
    float rgba[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    if (m_fHasBestSplits) {
        const int64_t best = m_asplitBestMs[iGate];
        text += "  " + FormatRaceDelta(ms, best);
        SplitDeltaColour(ms, best, m_splitPalette, rgba);
    }
    text += MedalPaceText(iGate, ms);
    m_poverlaySplit->SetTextColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    m_poverlaySplit->SetString(text.c_str());
}
