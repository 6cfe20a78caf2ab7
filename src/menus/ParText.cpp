// SPDX-License-Identifier: MIT
#include "menus/ParText.h"

#include "menus/MenuText.h"
#include "race/FieldCode.h"
#include "race/Medals.h"
#include "race/RecordStore.h"

#include <ctime>

namespace {

// The date whose Daily Field this is, within the last year and tomorrow (a
// date line ahead of UTC): a field code alone does not say so.
bool DailyDateOfSeed(uint32_t seed, int* pyear, int* pmonth, int* pday)
{
    const int64_t now = int64_t(std::time(nullptr));
    for (int iDay = 1; iDay >= -400; --iDay) {
        UtcDateOf(now + iDay * int64_t(86400), pyear, pmonth, pday);
        if (DailySeed(*pyear, *pmonth, *pday) == seed)
            return true;
    }
    return false;
}

std::string ParLine(int64_t parMs)
{
    // TRANSLATORS: %s is the field's par time.
    return Formatted(MenuString("Par %s"), MenuRaceTime(parMs));
}

std::string MedalTime(Medal medal, int64_t parMs)
{
    return MenuString(MedalName(medal)) + " " + MenuRaceTime(MedalTimeMs(medal, parMs));
}

} // namespace

std::string FieldCodeLine(uint32_t seed, const std::string& code)
{
    int year, month, day;
    // TRANSLATORS: %s is the date of the Daily Field, as 2027-01-04.
    if (DailyDateOfSeed(seed, &year, &month, &day))
        return Formatted(MenuString("Field: %s"), code) + "   " +
               Formatted(MenuString("Daily %s"), IsoDateText(year, month, day));
    // TRANSLATORS: %s is the field's code, as 1B25-P7CY.
    return Formatted(MenuString("Field: %s"), code);
}

std::string ParMedalsLine(const FieldPar& par)
{
    if (par.fNone)
        return MenuString("No par: the pilot could not finish this field");
    if (!par.IsKnown())
        return MenuString("Par: the pilot is flying this field...");
    return ParLine(par.ms) + "   " + MedalTime(Medal::kGold, par.ms) + "   " + MedalTime(Medal::kSilver, par.ms) +
           "   " + MedalTime(Medal::kBronze, par.ms);
}

std::vector<std::string> StartCardLines(uint32_t seed, const FieldPar& par, int64_t rivalMs,
                                        const std::string& rivalName)
{
    std::vector<std::string> lines = {FieldCodeLine(seed, FieldCodeForDisplay(seed))};
    // TRANSLATORS: %s is the board's player whose ghost was raced, then its time.
    if (rivalMs > 0 && !rivalName.empty())
        lines[0] += "   " + Formatted(MenuString("vs. %s %s"), rivalName, MenuRaceTime(rivalMs));
    else if (rivalMs > 0)
        lines[0] += "   " + Formatted(MenuString("vs. replay %s"), MenuRaceTime(rivalMs));
    if (par.IsKnown()) {
        lines.push_back(ParLine(par.ms) + "   " + MenuString("(match it for the pilot medal)"));
        lines.push_back(MedalTime(Medal::kGold, par.ms) + "   " + MedalTime(Medal::kSilver, par.ms) + "   " +
                        MedalTime(Medal::kBronze, par.ms));
    } else {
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
        // TRANSLATORS: %s is the medal's name.
        medal == Medal::kNone ? MenuString("No medal")
                              : Formatted(MenuString("Medal: %s"), MenuString(MedalName(medal)));
    if (medal != Medal::kPilot) {
        const Medal next = NextMedal(medal);
        line += "   (" + MenuString(MedalName(next)) + " " + MenuRaceDelta(result.ms, MedalTimeMs(next, result.parMs)) +
                ")";
    }
    return line;
}

std::string BestPossibleLine(const RaceResult& result)
{
    if (result.bestPossibleMs <= 0)
        return "";
    // TRANSLATORS: %s is the sum of the field's best segments.
    return Formatted(MenuString("Best possible: %s"), MenuRaceTime(result.bestPossibleMs));
}
