// SPDX-License-Identifier: MIT
#include "core/RaceSession.h"

#include "core/ReplayDriver.h"
#include "platform/Log.h"
#include "platform/UserDirs.h"
#include "race/FieldCode.h"
#include "settings/GameSettings.h"
#include "platform/DurableFile.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <unistd.h>
#include <vector>

RaceSession::RaceSession(uint32_t seed, Universe* puniverse, const ReplayFlight* prival)
    : m_seed(seed),
      m_puniverse(puniverse),
      m_prival(prival),
      m_settings(FieldSettingsFromStore()),
      m_fHasBest(false),
      m_fFinished(false)
{
    m_recorder.Begin(m_seed, m_settings, GameSettings::GetIntParam(SettingKey::kMouseInvert) != 0);
    m_ghostChoice = GameSettings::GetIntParam(SettingKey::kGhost);
    // Every race started counts as an attempt on its field.
    FieldRecord record;
    bool fRead = false;
    const std::string today = TodayText();
    const bool fWritten = m_store.Update(m_seed, m_settings, [&](FieldRecord* precord, bool fExisted) {
        ++precord->attempts;
        precord->lastRaced = today;
        record = *precord;
        fRead = fExisted;
    });
    if (!fWritten)
        fRead = m_store.Load(m_seed, m_settings, &record);
    m_par = record.par;
    m_fHasBest = fRead && record.HasBest();
    if (m_fHasBest)
        m_best = std::move(record);
    ApplyPar();
    if (m_prival != nullptr) {
        // A run that stopped short has no time at the later gates to compare.
        m_puniverse->GetCockpit().SetBestSplits(RivalFinished() ? m_prival->asplitMs : nullptr);
        if (m_ghostChoice != kGhostOff && !m_prival->ghost.IsEmpty())
            m_puniverse->SetGhost(new GhostPath(m_prival->ghost));
        return;
    }
    if (!m_fHasBest)
        return;
    m_puniverse->GetCockpit().SetBestSplits(m_best.splitsMs);
    if (m_ghostChoice == kGhostBest && !m_best.ghost.IsEmpty())
        m_puniverse->SetGhost(new GhostPath(m_best.ghost));
}

void RaceSession::ApplyPar()
{
    m_puniverse->GetCockpit().SetParSplits(m_par.IsKnown() ? m_par.splitsMs : nullptr);
    if (m_ghostChoice == kGhostPar && m_prival == nullptr && m_par.IsKnown() && !m_par.ghost.IsEmpty())
        m_puniverse->SetGhost(new GhostPath(m_par.ghost));
}

void RaceSession::ParFound(const FieldPar& par)
{
    m_fParAsked = true;
    if (m_par.IsKnown() || (!par.IsKnown() && !par.fNone))
        return;
    m_par = par;
    ApplyPar();
}

bool RaceSession::WantsPar() const
{
    return m_par.IsWanted() && !m_fParAsked && FieldDensityOf(m_settings) != FieldDensity::kCustom;
}

std::string RaceSession::ParFieldCode() const { return FieldCodeForDisplay(m_seed, FieldDensityOf(m_settings)); }

std::string RaceSession::ParReplayPath() const
{
    return UserDataDir() + "/replays/par-" + FieldCodeFromSeed(m_seed) + "-" + FieldSettingsFingerprint(m_settings) +
           ".vlreplay";
}

void RaceSession::BeforeTick(uint64_t dtUs, float turnX, float turnY)
{
    if (!m_fFinished)
        m_recorder.Tick(dtUs, turnX, turnY, m_puniverse->GetCamera()->GetTargetVPct(), m_puniverse->IsPaused());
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

    ReplayResult& recorded = m_recorder.Recording().result;
    recorded.ms = result.ms;
    recorded.gates = m_puniverse->CountGatesTouched();
    recorded.x = pos.x;
    recorded.y = pos.y;
    recorded.z = pos.z;

    // The record writes the best run's recording itself, before the record
    // that names it, and only when it takes the run.
    const bool fMayBeBest = !m_fHasBest || result.ms < m_best.bestMs;
    std::string replayText;
    if (m_recorder.IsUsable()) {
        run.replayFile = RecordStore::BestReplayName(m_seed, m_settings, run.bestMs);
        replayText = ReplayToText(m_recorder.Recording());
    } else {
        LogLine("Replays: this race ran longer than a recording holds; it is not kept");
    }
    FieldRecord previous;
    bool fHadPrevious = false;
    result.fNewBest = fMayBeBest && m_store.Offer(m_seed, m_settings, run, &previous, &fHadPrevious, replayText);
    if (!fMayBeBest) {
        fHadPrevious = true;
        previous = m_best;
    }
    SaveRaceReplay(replayText);
    // Against the best that stood when this race began, unless another copy
    // of the game has set a better one meanwhile.
    if (fHadPrevious && (!m_fHasBest || previous.bestMs < m_best.bestMs)) {
        m_best = previous;
        m_fHasBest = true;
    }
    result.fHadBest = m_fHasBest;
    result.parMs = m_par.ms;
    result.fNoPar = m_par.fNone;
    FieldRecord stored;
    if (m_store.Load(m_seed, m_settings, &stored))
        result.bestPossibleMs = stored.BestPossibleMs();
    if (m_fHasBest) {
        result.bestMs = m_best.bestMs;
        for (int i = 0; i < kRaceGateCount; ++i)
            result.abestSplitMs[i] = m_best.splitsMs[i];
    }
    if (RivalFinished()) {
        // The end screen compares with the run raced against.
        result.fVsReplay = true;
        result.fHadBest = true;
        result.bestMs = m_prival->result.ms;
        for (int i = 0; i < kRaceGateCount; ++i)
            result.abestSplitMs[i] = m_prival->asplitMs[i];
    }
    return result;
}

namespace {

bool FileExists(const std::string& path) { return StampOf(path).fExists; }

std::string ReplaysFolder() { return UserDataDir() + "/replays"; }

bool WriteReplay(const std::string& path, const std::string& text)
{
    if (WriteFileAtomically(ReplaysFolder(), path, text))
        return true;
    LogLine("Replays: could not save %s (%s)", path.c_str(), std::strerror(errno));
    return false;
}

// Keeps the newest recordings of finished races; their names sort by time.
void PruneRaceReplays(size_t keep)
{
    DIR* pdir = ::opendir(ReplaysFolder().c_str());
    if (pdir == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* pentry = ::readdir(pdir)) {
        const std::string name = pentry->d_name;
        if (name.compare(0, 5, "race-") == 0 && name.size() > 9 && name.compare(name.size() - 9, 9, ".vlreplay") == 0)
            names.push_back(name);
    }
    ::closedir(pdir);
    if (names.size() <= keep)
        return;
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + keep < names.size(); ++i)
        ::unlink((ReplaysFolder() + "/" + names[i]).c_str());
}

} // namespace

bool RaceSession::RivalFinished() const { return m_prival != nullptr && m_prival->result.gates == kRaceGateCount; }

std::string RaceSession::SaveRaceReplay(const std::string& text)
{
    if (text.empty())
        return "";
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path = ReplaysFolder() + "/race-" + stamp + "-" + FieldCodeFromSeed(m_seed) + ".vlreplay";
    for (int i = 2; FileExists(path) && i < 100; ++i)
        path = ReplaysFolder() + "/race-" + stamp + "-" + FieldCodeFromSeed(m_seed) + "-" + std::to_string(i) +
               ".vlreplay";
    if (WriteReplay(path, text))
        m_savedReplayPath = path;
    PruneRaceReplays(kKeptRaceReplays);
    return m_savedReplayPath;
}
