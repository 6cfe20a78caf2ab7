// SPDX-License-Identifier: MIT
#include "pilot/ReplayDriver.h"

#include "sys/Host.h"
#include "race/FieldCode.h"
#include "race/RaceRules.h"
#include "race/RaceTime.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

ReplayDriver::ReplayDriver(const Replay* preplay, Universe* puniverse)
    : m_preplay(preplay),
      m_puniverse(puniverse)
{
    m_puniverse->SetMouseInvert(preplay->fMouseInvert);
}

void ReplayDriver::ApplyInputs(Universe* puniverse, const ReplayTick& tick)
{
    puniverse->PlayerWantsToTurn(tick.turnX, tick.turnY);
    puniverse->PlayerWantsToGo(tick.throttle);
    if (tick.fPaused)
        puniverse->Pause();
    else
        puniverse->Unpause();
}

bool ReplayDriver::IsDone() const { return m_iRun >= m_preplay->runs.size() || m_puniverse->IsRaceFinished(); }

uint32_t ReplayDriver::NextStepUs() const { return IsDone() ? 0 : m_preplay->runs[m_iRun].tick.dtUs; }

bool ReplayDriver::Step(BeforeTick beforeTick, void* pcontext)
{
    if (IsDone())
        return false;
    const ReplayRun& run = m_preplay->runs[m_iRun];
    ApplyInputs(m_puniverse, run.tick);
    if (beforeTick != nullptr)
        beforeTick(pcontext, run.tick);
    m_puniverse->Tick(StepSeconds(run.tick.dtUs));
    m_usElapsed += run.tick.dtUs;
    if (++m_iInRun >= run.count) {
        m_iInRun = 0;
        ++m_iRun;
    }
    return true;
}

ReplayResult ReplayDriver::Result() const
{
    ReplayResult result;
    result.gates = m_puniverse->CountGatesTouched();
    // A finished race's time is the clock at the last gate, as the game
    // takes it; the finishing tick's step comes after.
    result.ms = RaceMilliseconds(m_puniverse->GetRaceTime());
    const TQ3Vector3D& pos = m_puniverse->GetCamera()->m_pos;
    result.x = pos.x;
    result.y = pos.y;
    result.z = pos.z;
    return result;
}

bool ReplayResultsAgree(const ReplayResult& a, const ReplayResult& b)
{
    // The places compare with a small tolerance so that printing them cannot
    // matter; any real change of the flight also changes time or gates or
    // moves the ship far more than this.
    const float tolerance = 1.0e-3f;
    return a.ms == b.ms && a.gates == b.gates && std::fabs(a.x - b.x) <= tolerance &&
           std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

std::string ReplayMismatch(const Replay& replay)
{
    // The release number does not matter: the rules say how it flies.
    if (replay.rules != kRaceRulesVersion)
        return "it was recorded under race rules version " + std::to_string(replay.rules) +
               ", this game flies rules version " + std::to_string(kRaceRulesVersion);
    if (!FieldSettingsInRange(replay.settings))
        return "its field settings lie beyond what the game allows";
    return "";
}

namespace {

void PrintResult(FILE* out, const char* label, const ReplayResult& result)
{
    std::fprintf(out, "%s time %s (%lld ms), gates %d/%d, ship at (%.4f, %.4f, %.4f)\n", label,
                 FormatRaceTime(result.ms).c_str(), (long long)result.ms, result.gates, kRaceGateCount, result.x,
                 result.y, result.z);
}

} // namespace

bool FlyReplay(const Replay& replay, ReplayFlight* pflight)
{
    pflight->seed = replay.seed;
    pflight->settings = replay.settings;
    pflight->ghost = GhostPath();
    UseFieldSettingsForRun(replay.settings);
    // The flight's world is built beside the game's, which stays the live one.
    Universe* const plive = Body::m_puniverse;
    bool fStopped = false;
    {
        Universe universe(replay.seed);
        ReplayDriver driver(&replay, &universe);
        // The path is sampled as a live race samples it, for a ghost that
        // flies the same line. Every few thousand steps, Ctrl+C or a
        // SIGTERM ends the flight at once, as it would any command.
        constexpr unsigned kStepsBetweenChecks = 4096;
        const TQ3Vector3D& pos = universe.GetCamera()->m_pos;
        for (unsigned cSteps = 1; !fStopped && driver.Step(); ++cSteps) {
            if (!universe.IsRaceFinished())
                pflight->ghost.Sample(RaceMilliseconds(universe.GetTimeElapsed()), pos.x, pos.y, pos.z);
            fStopped = cSteps % kStepsBetweenChecks == 0 && QuitSignalReceived() != 0;
        }
        pflight->result = driver.Result();
        if (universe.IsRaceFinished())
            pflight->ghost.Append(GhostPoint{pflight->result.ms, pos.x, pos.y, pos.z});
        for (int i = 0; i < kRaceGateCount; ++i)
            pflight->asplitMs[i] = i < universe.CountGatesTouched() ? RaceMilliseconds(universe.GetGateTime(i)) : 0;
    }
    Body::m_puniverse = plive;
    ClearFieldSettingsForRun();
    return !fStopped;
}

int VerifyReplay(const Replay& replay, FILE* out, ReplayFlight* pflight)
{
    const std::string mismatch = ReplayMismatch(replay);
    if (!mismatch.empty()) {
        std::fprintf(out, "cannot replay field %s faithfully: %s (recorded by release %s, this is %s)\n",
                     FieldCodeForDisplay(replay.seed).c_str(), mismatch.c_str(), replay.build.c_str(),
                     RaceBuildVersion());
        return 2;
    }
    ReplayFlight flight;
    if (!FlyReplay(replay, &flight)) {
        std::fprintf(out, "stopped before the end of the recording\n");
        return 128 + QuitSignalReceived();
    }
    const ReplayResult& result = flight.result;
    PrintResult(out, "replayed:", result);
    PrintResult(out, "recorded:", replay.result);
    const bool fAgree = ReplayResultsAgree(result, replay.result);
    std::fprintf(out, "%s\n", fAgree ? "the replay matches the recording" : "the replay DIFFERS from the recording");
    if (pflight)
        *pflight = std::move(flight);
    return fAgree ? 0 : 1;
}
