// SPDX-License-Identifier: MIT
// The Records screen and the par pilot's copy of the game, as the frames see
// them. Goals: the Records screen opens with 10,000 records in <= 100 ms
// (listing and its first page, drawn once); while the pilot flies a field in
// its copy, what the game itself does in a frame for it (starting the copy,
// asking after it, reading the par it found) stays under 1 ms, so no frame
// is later than usual.
#include "core/ParJob.h"
#include "menus/Menu.h"
#include "menus/MenuRecords.h"
#include "sys/Clock.h"
#include "sys/Resources.h"
#include "sys/UserDirs.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"
#include "settings/GameSettings.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

FieldRecord Record(int i, size_t ghostPoints)
{
    FieldRecord record;
    record.bestMs = 150000 + i;
    record.date = "2026-12-18";
    record.lastRaced = "2026-12-18";
    record.attempts = 3;
    record.finishes = 2;
    for (int g = 0; g < kRaceGateCount; ++g)
        record.splitsMs[g] = record.bestMs * (g + 1) / kRaceGateCount;
    record.par.ms = 140000;
    for (int g = 0; g < kRaceGateCount; ++g)
        record.par.splitsMs[g] = record.par.ms * (g + 1) / kRaceGateCount;
    for (size_t p = 0; p < ghostPoints; ++p) {
        record.ghost.Append(GhostPoint{int64_t(p) * 100, float(p) * 0.3f, 1.0f, 2.0f});
        record.par.ghost.Append(GhostPoint{int64_t(p) * 100, float(p) * 0.3f, 1.5f, 2.5f});
    }
    return record;
}

void BenchRecordsScreen(const std::string& folder, int count)
{
    fs::create_directories(folder);
    const FieldSettings settings = FieldSettingsFromStore();
    RecordStore store(folder);
    const auto now = fs::file_time_type::clock::now();
    // The ten newest carry whole races' paths (about three minutes each).
    for (int i = 0; i < count; ++i) {
        const uint32_t seed = 1000u + uint32_t(i);
        const std::string path = store.PathFor(seed, settings);
        std::ofstream(path) << RecordStore::ToText(seed, settings, Record(i, i >= count - 10 ? 1800 : 20));
        fs::last_write_time(path, now - std::chrono::seconds(count - i));
    }
    OffscreenGL gl(1280, 800);
    if (!gl.IsValid()) {
        std::fprintf(stderr, "bench_records: no GL context\n");
        return;
    }
    // The first opening also loads the menu font; the runs after show the
    // screen alone.
    double worst = 0.0, first = 0.0, listing = 0.0;
    for (int run = 0; run < 5; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        const size_t listed = store.ListNewestFirst(settings).size();
        listing = std::max(listing, Ms(std::chrono::steady_clock::now() - t0));
        t0 = std::chrono::steady_clock::now();
        Menu::SetCurrent(std::make_unique<MenuRecords>(folder));
        Menu::RenderCurrent(1280, 800);
        const double ms = Ms(std::chrono::steady_clock::now() - t0);
        (run == 0 ? first : worst) = std::max(run == 0 ? first : worst, ms);
        (void)listed;
    }

    auto* pmenu = static_cast<MenuRecords*>(Menu::GetCurrent());
    std::printf("Records screen with %d records: opens and draws its first page in %.1f ms at worst "
                "(goal: <= 100 ms); %d pages\n",
                pmenu->GetRecordCount(), worst, pmenu->GetPageCount());
    std::printf("  the first opening, with the menu font's first use: %.1f ms; listing the folder alone: %.1f ms\n",
                first, listing);
    const auto t0 = std::chrono::steady_clock::now();
    pmenu->MouseUp(MenuRecords::kiNextPage);
    Menu::RenderCurrent(1280, 800);
    std::printf("  the next page: %.1f ms\n", Ms(std::chrono::steady_clock::now() - t0));
    Menu::ClearCurrent();
}

void BenchParJob(const std::string& replays)
{
#ifdef VORTLANE_BENCH_GAME
    fs::create_directories(replays);
    const uint32_t seed = 77;
    ParJob job;
    auto t0 = std::chrono::steady_clock::now();
    if (!job.Start(VORTLANE_BENCH_GAME, seed, FieldSettingsFromStore(), FieldCodeForDisplay(seed))) {
        std::printf("par pilot: could not start %s\n", VORTLANE_BENCH_GAME);
        return;
    }
    const double start = Ms(std::chrono::steady_clock::now() - t0);
    // Asked once a frame, as the game does, until the par is read back.
    double worstPoll = 0.0;
    int polls = 0;
    FieldPar par;
    for (bool fDone = false; !fDone; ++polls) {
        t0 = std::chrono::steady_clock::now();
        fDone = job.Poll(&par);
        worstPoll = std::max(worstPoll, Ms(std::chrono::steady_clock::now() - t0));
        if (!fDone)
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    std::printf("par pilot in its own copy (field %s, par %s): %.2f ms to start it, at worst %.3f ms a frame to "
                "ask after it and take the par it found (%d frames) (goal: each < 1 ms)\n",
                FieldCodeForDisplay(seed).c_str(), par.IsKnown() ? FormatRaceTime(par.ms).c_str() : "none", start,
                worstPoll, polls);
#else
    (void)replays;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    if (std::getenv("VORTLANE_DATA_DIR") == nullptr)
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    PrivateSettingsStore store;
    TempFolder data("bench-records");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    GameSettings::Initialize();
    BenchRecordsScreen(data / "many", count);
    BenchParJob(UserDataDir() + "/replays");
    return 0;
}
