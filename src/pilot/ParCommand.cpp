// SPDX-License-Identifier: MIT
#include "pilot/ParCommand.h"

#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "race/RecordStore.h"
#include "race/Replay.h"
#include "sys/DurableFile.h"
#include "sys/Host.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

// How long a par found waits for a record that another copy holds.
constexpr std::chrono::seconds kParKeptFor(30);

} // namespace

bool StoreParInRecord(uint32_t seed, const ParFlight& flight)
{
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
    RecordStore store;
    if (store.UpdateOrKeep(seed, FieldSettingsFromStore(), [par](FieldRecord* precord, bool) { precord->par = par; }))
        return true;
    // Another copy holds the record: the par waits for it, as the game
    // would wait, rather than be flown again at the next race.
    const auto deadline = std::chrono::steady_clock::now() + kParKeptFor;
    while (RecordStore::HasPendingOffers() && QuitSignalReceived() == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        RecordStore::OfferPending();
    }
    return !RecordStore::HasPendingOffers();
}

int RunParCommand(uint32_t seed, const char* outPath, FILE* out, FILE* err)
{
    ParFlight flight;
    FlyParRace(seed, &flight);
    // The code as given, its density letter included: the same code read back
    // races this field.
    const std::string code = FieldCodeForDisplay(seed, FieldDensityOf(FieldSettingsFromStore()));
    // Stopped midway, the flight says nothing about the field: nothing is kept.
    if (flight.fStopped) {
        std::fprintf(err, "stopped before the pilot finished field %s; nothing is kept\n", code.c_str());
        return 128 + QuitSignalReceived();
    }
    if (flight.fFinished)
        std::fprintf(out, "par of field %s: %s (%lld ms)\n", code.c_str(), FormatRaceTime(flight.ms).c_str(),
                     (long long)flight.ms);
    else
        std::fprintf(out, "no par for field %s: the pilot did not finish within %s\n", code.c_str(),
                     FormatRaceTime(flight.ms).c_str());
    // A signal while the par waits for the record's lock ends it there too.
    if (!StoreParInRecord(seed, flight) && QuitSignalReceived() != 0)
        return 128 + QuitSignalReceived();
    if (outPath != nullptr && outPath[0] != '\0') {
        std::fflush(out);
        std::string why;
        if (!WriteCommandOutput(outPath, ReplayToText(flight.replay), &why)) {
            if (QuitSignalReceived() != 0)
                return 128 + QuitSignalReceived();
            std::fprintf(err, "could not write %s: %s\n", outPath, why.c_str());
            return 1;
        }
    }
    return flight.fFinished ? 0 : kParExitNoPar;
}
