// SPDX-License-Identifier: MIT
#include "menus/ParText.h"

#include "menus/MenuText.h"
#include "race/FieldCode.h"
#include "race/Medals.h"
#include "race/RecordStore.h"

namespace {

// Words a field's par and medals for the screens, working from times in milliseconds. Medal times
// are not read from the par record but worked out from the par by MedalTimeMs, so a line that
// shows them needs a par first. That is why each function settles the cases without one before it
// formats a time.
std::string MedalTime(Medal medal, int64_t parMs)
{
    return MenuString(MedalName(medal)) + " " + FormatRaceTime(MedalTimeMs(medal, parMs));
}

} // namespace

std::string ParMedalsLine(const FieldPar& par)
{
    // Asked before IsKnown, so that a field the pilot could not finish is not reported as still
    // being flown.
    if (par.fNone)
        return MenuString("No par: the pilot could not finish this field");
    if (!par.IsKnown())
        return MenuString("Par: the pilot is flying this field...");
    return MenuString("Par ") + FormatRaceTime(par.ms) + "   " + MedalTime(Medal::kGold, par.ms) + "   " +
           MedalTime(Medal::kSilver, par.ms) + "   " + MedalTime(Medal::kBronze, par.ms);
}

std::vector<std::string> StartCardLines(uint32_t seed, const FieldPar& par)
{
    std::vector<std::string> lines = {MenuString("Field: ") + FieldCodeForDisplay(seed)};
    if (par.IsKnown()) {
        lines.push_back(MenuString("Par ") + FormatRaceTime(par.ms) + "   " +
                        MenuString("(beat it for the pilot medal)"));
        lines.push_back(MedalTime(Medal::kGold, par.ms) + "   " + MedalTime(Medal::kSilver, par.ms) + "   " +
                        MedalTime(Medal::kBronze, par.ms));
    } else {
        // With no known par, this gives one of the two messages that explain why.
        lines.push_back(ParMedalsLine(par));
    }
    return lines;
}

std::string MedalResultLine(const RaceResult& result)
{
    if (result.fNoPar)
        return MenuString("No par on this field, so no medals");
    if (result.parMs <= 0)
        return MenuString("No par yet, so no medal");
    const Medal medal = MedalForTime(result.ms, result.parMs);
    std::string line =
        medal == Medal::kNone ? MenuString("No medal") : MenuString("Medal: ") + MenuString(MedalName(medal));
    // The pilot medal has no next one to aim for. A race without a medal does, so it too shows its
    // gap.
    if (medal != Medal::kPilot) {
        const Medal next = NextMedal(medal);
        line += "   (" + MenuString(MedalName(next)) + " " +
                FormatRaceDelta(result.ms, MedalTimeMs(next, result.parMs)) + ")";
    }
    return line;
}

std::string BestPossibleLine(const RaceResult& result)
{
    if (result.bestPossibleMs <= 0)
        return "";
    return MenuString("Best possible: ") + FormatRaceTime(result.bestPossibleMs);
}
