// SPDX-License-Identifier: MIT
#include "core/RaceSession.h"

#include "pilot/ReplayDriver.h"
#include "sys/Log.h"
#include "race/FieldCode.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/PlayerName.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"

// Accompanies one race on one field, from counting the attempt to the figures for the end screen.
// The constructor loads the record and gives the cockpit and the world their splits and ghost,
// from the rival if there is one and otherwise from the player's best or the par. BeforeTick and
// AfterTick then bracket each world step, feeding the recording and the ghost path, and Finish
// closes both and offers the run to the store. The rival is held by pointer, so it must outlive
// the session.
RaceSession::RaceSession(uint32_t seed, Universe* puniverse, const ReplayFlight* prival)
    : m_seed(seed),
      m_puniverse(puniverse),
      m_prival(prival),
      m_settings(FieldSettingsFromStore()),
      m_fHasBest(false),
      m_fFinished(false)
{
    m_recorder.Begin(m_seed, m_settings, GameSettings::GetIntParam(SettingKey::kMouseInvert) != 0);
    // Only a name the player set: the login name stays off the file.
    char name[256];
    GameSettings::GetStringParam(SettingKey::kPlayerName, name, sizeof name);
    m_recorder.Recording().pilot = PlayerNameWithin(name);
    m_ghostChoice = GameSettings::GetIntParam(SettingKey::kGhost);
    // Every race started counts as an attempt on its field.
    // Another copy holding the record's lock only delays the count.
    FieldRecord record;
    bool fRead = false;
    const std::string today = TodayText();
    m_store.UpdateOrKeep(
        m_seed, m_settings,
        [today](FieldRecord* precord, bool) {
            ++precord->attempts;
            precord->lastRaced = today;
        },
        &record, &fRead);
    // The par is copied out before the record is moved into m_best below.
    m_par = record.par;
    // Without a successful read the race runs as if the field had no best.
    m_fHasBest = fRead && record.HasBest();
    if (m_fHasBest)
        m_best = std::move(record);
    // Needs m_ghostChoice and m_par, both set above.
    ApplyPar();
    if (m_prival != nullptr) {
        // A run that stopped short has no time at the later gates to compare.
        m_puniverse->GetCockpit().SetBestSplits(RivalFinished() ? m_prival->asplitMs : nullptr);
        // With a rival, any ghost setting other than off shows the rival, and the player's own
        // best is not shown.
        if (m_ghostChoice != kGhostOff && !m_prival->ghost.IsEmpty())
            m_puniverse->SetGhost(std::make_unique<GhostPath>(m_prival->ghost));
        return;
    }
    if (!m_fHasBest)
        return;
    m_puniverse->GetCockpit().SetBestSplits(m_best.splitsMs);
    if (m_ghostChoice == kGhostBest && !m_best.ghost.IsEmpty())
        m_puniverse->SetGhost(std::make_unique<GhostPath>(m_best.ghost));
}

void RaceSession::RaceGhost(const ReplayFlight& flight, const std::string& name)
{
    // A rival given at the start keeps its place, and a ghost that arrives after the finish is
    // ignored.
    if (m_prival != nullptr || m_fFinished)
        return;
    // The flight is copied, so the caller's may go away during the race. It is stored before
    // RivalFinished is asked about it.
    m_pboardGhost = std::make_unique<ReplayFlight>(flight);
    m_rivalName = name;
    if (RivalFinished())
        m_puniverse->GetCockpit().SetBestSplits(m_pboardGhost->asplitMs);
    if (!m_pboardGhost->ghost.IsEmpty())
        m_puniverse->SetGhost(std::make_unique<GhostPath>(m_pboardGhost->ghost));
}

// Runs at the start and again when a par is found during the race, so the splits, the racing line
// and a par ghost can appear midway.
void RaceSession::ApplyPar()
{
    m_puniverse->GetCockpit().SetParSplits(m_par.IsKnown() ? m_par.splitsMs : nullptr);
    if (m_par.IsKnown() && !m_par.ghost.IsEmpty())
        m_puniverse->SetRacingLine(m_par.ghost, m_par.splitsMs);
    if (m_ghostChoice == kGhostPar && m_prival == nullptr && m_par.IsKnown() && !m_par.ghost.IsEmpty())
        m_puniverse->SetGhost(std::make_unique<GhostPath>(m_par.ghost));
}

void RaceSession::ParFound(const FieldPar& par)
{
    // Set even when the pilot brought nothing, so this session does not ask for a second flight.
    m_fParAsked = true;
    // A known par is never replaced. An answer that holds neither a par nor the finding that there
    // is none is dropped.
    if (m_par.IsKnown() || (!par.IsKnown() && !par.fNone))
        return;
    m_par = par;
    ApplyPar();
}

bool RaceSession::WantsPar() const
{
    // A custom density never asks: the pilot is told the field only by the code from ParFieldCode,
    // made from the seed and the density.
    return m_par.IsWanted() && !m_fParAsked && FieldDensityOf(m_settings) != FieldDensity::kCustom;
}

std::string RaceSession::ParFieldCode() const { return FieldCodeForDisplay(m_seed, FieldDensityOf(m_settings)); }

void RaceSession::BeforeTick(uint64_t dtUs, float turnX, float turnY)
{
    // Called before the world moves, so the recording pairs each step's input with the camera
    // target it started from. Paused steps are recorded too, marked as such.
    if (!m_fFinished)
        m_recorder.Tick(dtUs, turnX, turnY, m_puniverse->GetCamera()->GetTargetVPct(), m_puniverse->IsPaused());
}

void RaceSession::AfterTick()
{
    if (m_fFinished)
        return;
    const TQ3Vector3D& pos = m_puniverse->GetCamera()->m_pos;
    // Sampled after the step, so the time and the position belong to the same moment.
    m_path.Sample(RaceMilliseconds(m_puniverse->GetTimeElapsed()), pos.x, pos.y, pos.z);
}

RaceResult RaceSession::Finish()
{
    // Set first, so that later ticks add nothing to the recording or the path.
    m_fFinished = true;
    RaceResult result;
    result.seed = m_seed;
    result.ms = RaceMilliseconds(m_puniverse->GetRaceTime());

    FieldRecord run;
    run.bestMs = result.ms;
    run.date = TodayText();
    for (int i = 0; i < kRaceGateCount; ++i)
        run.splitsMs[i] = result.asplitMs[i] = RaceMilliseconds(m_puniverse->GetGateTime(i));
    // The finish itself is the last point, so the ghost ends at the gate.
    const TQ3Vector3D& pos = m_puniverse->GetCamera()->m_pos;
    m_path.Append(GhostPoint{result.ms, pos.x, pos.y, pos.z});
    run.ghost = m_path;

    ReplayResult& recorded = m_recorder.Recording().result;
    recorded.ms = result.ms;
    recorded.gates = m_puniverse->CountGatesTouched();
    recorded.x = pos.x;
    recorded.y = pos.y;
    recorded.z = pos.z;

    // The record writes the best run's recording itself, before the record
    // that names it, and only when it takes the run.
    const bool fMayBeBest = !m_fHasBest || result.ms < m_best.bestMs;
    // Stays empty when the recorder ran out of room; the run's time is still offered to the record
    // without a recording.
    std::string replayText;
    if (m_recorder.IsUsable()) {
        run.replayFile = RecordStore::BestReplayName(m_seed, m_settings, run.bestMs);
        replayText = ReplayToText(m_recorder.Recording());
    } else {
        LogLine("Replays: this race ran longer than a recording holds; it is not kept");
    }
    FieldRecord previous;
    bool fHadPrevious = false;
    // The store is asked only when the time beats the best known at the start, so a tie is not
    // offered. It can still refuse, for it compares with the record as it stands now.
    result.fNewBest = fMayBeBest && m_store.Offer(m_seed, m_settings, run, &previous, &fHadPrevious, replayText);
    if (!fMayBeBest) {
        fHadPrevious = true;
        previous = m_best;
    }
    m_savedReplayPath = m_archive.SaveRaceReplay(m_seed, replayText);
    // Against the best that stood when this race began, unless another copy
    // of the game has set a better one meanwhile.
    if (fHadPrevious && (!m_fHasBest || previous.bestMs < m_best.bestMs)) {
        // If the best was 62000 ms at the start, this run took 61500 and another copy has since
        // stored 61000, then 61000 becomes the best to compare with. If 62000 still stands,
        // nothing changes here.
        m_best = previous;
        m_fHasBest = true;
    }
    result.fHadBest = m_fHasBest;
    result.parMs = m_par.ms;
    result.fNoPar = m_par.fNone;
    // Read after the offer, so a run the record has just taken counts towards the best possible
    // time.
    FieldRecord stored;
    if (m_store.Load(m_seed, m_settings, &stored))
        result.bestPossibleMs = stored.BestPossibleMs();
    if (m_fHasBest) {
        result.bestMs = m_best.bestMs;
        for (int i = 0; i < kRaceGateCount; ++i)
            result.abestSplitMs[i] = m_best.splitsMs[i];
    }
    // Replaces the player's best in the comparison fields only; fNewBest still speaks of the
    // player's own record.
    if (RivalFinished()) {
        // The end screen compares with the run raced against.
        result.fVsReplay = true;
        result.fHadBest = true;
        result.bestMs = Rival()->result.ms;
        result.rivalName = m_rivalName;
        for (int i = 0; i < kRaceGateCount; ++i)
            result.abestSplitMs[i] = Rival()->asplitMs[i];
    }
    return result;
}

// 0 stands for no rival as well as for one that stopped short.
int64_t RaceSession::RivalMs() const { return RivalFinished() ? Rival()->result.ms : 0; }

// The null test comes first, and callers rely on it: a true answer means Rival() may be
// dereferenced and has a time at every gate.
bool RaceSession::RivalFinished() const { return Rival() != nullptr && Rival()->result.gates == kRaceGateCount; }
