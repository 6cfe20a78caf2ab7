// SPDX-License-Identifier: MIT
#include "core/RaceSession.h"

#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Universe.h"

RaceSession::RaceSession(uint32_t seed, Universe* puniverse)
    : m_seed(seed),
      m_puniverse(puniverse),
      m_settings(FieldSettingsFromStore()),
      m_fHasBest(false),
      m_fFinished(false)
{
    m_fHasBest = m_store.Load(m_seed, m_settings, &m_best);
    if (!m_fHasBest)
        return;
    m_puniverse->SetBestSplits(m_best.splitsMs);
    if (GameSettings::GetIntParam(SettingKey::kGhost) != 0 && !m_best.ghost.IsEmpty())
        m_puniverse->SetGhost(new GhostPath(m_best.ghost));
}

void RaceSession::AfterTick()
{
    if (m_fFinished)
        return;
    const TQ3Vector3D& pos = m_puniverse->GetCamera()->m_pos;
    m_path.Sample(RaceMilliseconds(m_puniverse->GetTimeElapsed()), pos.x, pos.y, pos.z);
}

RaceResult RaceSession::Finish()
{
    m_fFinished = true;
    RaceResult result;
    result.seed = m_seed;
    result.ms = RaceMilliseconds(m_puniverse->GetTimeElapsed());

    FieldRecord run;
    run.bestMs = result.ms;
    run.date = TodayText();
    for (int i = 0; i < kRaceGateCount; ++i)
        run.splitsMs[i] = result.asplitMs[i] = RaceMilliseconds(m_puniverse->GetGateTime(i));
    // The finish itself is the last point, so the ghost ends at the gate.
    const TQ3Vector3D& pos = m_puniverse->GetCamera()->m_pos;
    m_path.Append(GhostPoint{result.ms, pos.x, pos.y, pos.z});
    run.ghost = m_path;

    FieldRecord previous;
    bool fHadPrevious = false;
    result.fNewBest = m_store.Offer(m_seed, m_settings, run, &previous, &fHadPrevious);
    // Against the best that stood when this race began, unless another copy
    // of the game has set a better one meanwhile.
    if (fHadPrevious && (!m_fHasBest || previous.bestMs < m_best.bestMs)) {
        m_best = previous;
        m_fHasBest = true;
    }
    result.fHadBest = m_fHasBest;
    if (m_fHasBest) {
        result.bestMs = m_best.bestMs;
        for (int i = 0; i < kRaceGateCount; ++i)
            result.abestSplitMs[i] = m_best.splitsMs[i];
    }
    return result;
}
