// SPDX-License-Identifier: MIT
#include "pilot/ParCommand.h"

#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "race/RecordStore.h"
#include "race/Replay.h"
#include "sys/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <string>

bool StoreParInRecord(uint32_t seed, const ParFlight& flight)
{
    RecordStore store;
    return store.Update(seed, FieldSettingsFromStore(), [&flight](FieldRecord* precord, bool) {
        FieldPar par;
        if (flight.fFinished) {
            par.ms = flight.ms;
            par.ghost = flight.ghost;
            // The gate times are where the path's clock passes each gate:
            // the recording keeps none, so they come from the flight.
            for (int i = 0; i < kRaceGateCount; ++i)
                par.splitsMs[i] = flight.asplitMs[i];
        } else {
            par.fNone = true;
        }
        precord->par = par;
    });
}

int RunParCommand(uint32_t seed, const char* outPath, FILE* out)
{
    ParFlight flight;
    FlyParRace(seed, &flight);
    // The code as given, its density letter included: the same code read back
    // races this field.
    const std::string code = FieldCodeForDisplay(seed, FieldDensityOf(FieldSettingsFromStore()));
    if (flight.fFinished)
        std::fprintf(out, "par of field %s: %s (%lld ms)\n", code.c_str(), FormatRaceTime(flight.ms).c_str(),
                     (long long)flight.ms);
    else
        std::fprintf(out, "no par for field %s: the pilot did not finish within %s\n", code.c_str(),
                     FormatRaceTime(flight.ms).c_str());
    StoreParInRecord(seed, flight);
    if (outPath != nullptr && outPath[0] != '\0') {
        std::string folder = outPath;
        const size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
        if (!WriteFileAtomically(folder, outPath, ReplayToText(flight.replay))) {
            std::fprintf(out, "could not write %s (%s)\n", outPath, std::strerror(errno));
            return 1;
        }
    }
    return flight.fFinished ? 0 : kParExitNoPar;
}
