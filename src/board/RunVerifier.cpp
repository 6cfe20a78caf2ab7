// SPDX-License-Identifier: MIT
#include "board/RunVerifier.h"

#include "pilot/ReplayDriver.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RaceRules.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"

namespace {

// Checks a submitted replay by flying it again, and flies the par pilot over a field given by its
// code. The tests that need no flight come first, and the first one to fail returns through
// Refused, whose check keeps fAccepted false. The field's settings reach the par flight through
// process-wide state, so flights must not overlap.
RunCheck Refused(int status, const char* perror, const std::string& message)
{
    RunCheck check;
    check.status = status;
    check.error = perror;
    check.message = message;
    return check;
}

} // namespace

void StartSimulationForBoard()
{
    // No writes to any settings file: the board only flies.
    GameSettings::SetReadOnly(true);
    // Read-only is set before this call so that it already holds while the settings load.
    GameSettings::Initialize();
}

RunCheck CheckRunText(const std::string& text)
{
    Replay replay;
    std::string reason;
    if (!ReplayFromText(text, &replay, &reason))
        return Refused(400, "malformed_replay", "the file is no replay: " + reason);
    if (replay.rules != kRaceRulesVersion)
        return Refused(422, "other_rules",
                       "the run was flown under race rules version " + std::to_string(replay.rules) +
                           ", this board verifies version " + std::to_string(kRaceRulesVersion));
    const FieldDensity density = FieldDensityOf(replay.settings);
    if (density == FieldDensity::kCustom || !ReplayMismatch(replay).empty())
        return Refused(422, "custom_field", "the run was flown on a custom field, which has no board");
    // This tests the claimed count, so a run that admits to being unfinished costs no flight. The
    // flown count is tested again below.
    if (replay.result.gates < kRaceGateCount)
        return Refused(422, "not_finished", "the run does not pass all eight gates");
    ReplayFlight flight;
    // A flight cut short is no verdict on the run, hence a 503 rather than a 422.
    if (!FlyReplay(replay, &flight))
        return Refused(503, "stopped", "the board is stopping");
    if (!ReplayResultsAgree(flight.result, replay.result))
        return Refused(422, "does_not_verify", "replayed, the run does not reach the result it claims");
    if (flight.result.gates < kRaceGateCount)
        return Refused(422, "not_finished", "the run does not pass all eight gates");
    RunCheck check;
    check.fAccepted = true;
    check.status = 201;
    check.seed = replay.seed;
    check.field = FieldCodeForDisplay(replay.seed, density);
    check.density = density == FieldDensity::kHalf ? "H" : "N";
    // Time and splits come from the flight, not from the replay's claim.
    check.ms = flight.result.ms;
    check.splitsMs.assign(flight.asplitMs, flight.asplitMs + kRaceGateCount);
    return check;
}

FieldParFlight FlyFieldPar(const std::string& code)
{
    FieldParFlight par;
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    if (!FieldFromCode(code, &seed, &density) || density == FieldDensity::kCustom)
        return par;
    par.fValidCode = true;
    // FlyParRace takes only the seed, so the density must be set here first. It is cleared right
    // after the flight, or it would still hold for later ones.
    UseFieldSettingsForRun(StandardFieldSettings(density));
    ParFlight flight;
    FlyParRace(seed, &flight);
    ClearFieldSettingsForRun();
    par.fFinished = flight.fFinished;
    par.ms = flight.ms;
    // The splits are filled even when the pilot did not finish, so callers must look at fFinished
    // first.
    par.splitsMs.assign(flight.asplitMs, flight.asplitMs + kRaceGateCount);
    return par;
}
