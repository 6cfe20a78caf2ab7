// SPDX-License-Identifier: MIT
// The medal pace in the split at each gate, and the running gap to the ghost.
#include "world/Universe.h"

#include "gfx/Overlay.h"
#include "platform/Localization.h"
#include "race/GhostPath.h"
#include "race/Medals.h"
#include "race/RaceTime.h"
#include "world/Camera.h"

#include <cmath>

void Universe::SetParSplits(const int64_t* psplitsMs)
{
    m_fHasParSplits = psplitsMs != nullptr;
    for (int i = 0; i < kWaypointCount; ++i)
        m_asplitParMs[i] = psplitsMs ? psplitsMs[i] : 0;
}

std::string Universe::MedalPaceText(int iGate, int64_t splitMs) const
{
    if (!m_fHasParSplits || iGate < 0 || iGate >= kWaypointCount || m_asplitParMs[iGate] <= 0)
        return "";
    const Medal medal = MedalToChase(splitMs, m_asplitParMs[iGate]);
    return std::string("  ") + LocalizedString(MedalName(medal)) + " " +
           FormatRaceDelta(splitMs, MedalTimeMs(medal, m_asplitParMs[iGate]));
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
    if (m_poverlayGhostGap == nullptr)
        return;
    // The text is remade only when the hundredths it shows change.
    const int shown = (int)std::lround(m_ghostGap * 100.0);
    if (shown == m_ghostGapShown)
        return;
    m_ghostGapShown = shown;
    const int64_t gapMs = (int64_t)shown * 10;
    if (gapMs < 0)
        m_poverlayGhostGap->SetTextColor(0.3f, 1.0f, 0.3f, 1.0f); // ahead
    else if (gapMs > 0)
        m_poverlayGhostGap->SetTextColor(1.0f, 0.3f, 0.3f, 1.0f); // behind
    else
        m_poverlayGhostGap->SetTextColor(0.9f, 0.9f, 0.9f, 1.0f);
    m_poverlayGhostGap->SetString(FormatRaceDelta(gapMs, 0).c_str());
}
