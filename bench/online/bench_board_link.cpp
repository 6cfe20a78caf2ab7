// SPDX-License-Identifier: MIT
// What the board adds to a frame. Goals: <= 0.1 ms at the median while a run
// is sent and two ghosts are downloaded and checked, against the frame of a
// game with no board, and no frame over 2 ms longer than without it. The
// board here is a loopback server that takes its time over each answer, so
// that the requests stay in flight while the frames tick; the ghosts are
// checked by the real game's --verify, as in a race.
#include <benchmark/benchmark.h>

#include "core/GhostJob.h"
#include "online/BoardLink.h"
#include "online/BoardOutbox.h"
#include "online/LoopbackBoard.h"
#include "online/OnlineTestSupport.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"
#include "sys/DurableFile.h"
#include "sys/UserDirs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Takes its time over each answer, so that requests stay in flight; a
// replay asked for is replay.
LoopbackBoard::Handler SlowAnswers(const std::string& replay = std::string(30 * 1024, 'x'))
{
    return [replay](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (req.method == "POST") {
            res.status = 201;
            res.set_content(R"({"run": 1, "field": "0000-002T", "time_ms": 60000, "rank": 2, "best": false})",
                            "application/json");
        } else {
            res.set_content(replay, "application/x-vortlane-replay");
        }
    };
}

// One frame's board work, timed; *pslowestUs keeps the longest.
void TimedTick(BoardLink* plink, double* pslowestUs)
{
    const auto start = std::chrono::steady_clock::now();
    plink->Tick();
    *pslowestUs = std::max(*pslowestUs,
                           std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
}

// A player offline: the link's frame with no address.
void BM_FrameOffline(benchmark::State& state)
{
    BoardLink link{BoardOutbox(UserDataDir() + "/bench-outbox-offline")};
    link.Configure(BoardConfig());
    for (auto _ : state)
        link.Tick();
}
BENCHMARK(BM_FrameOffline)->Repetitions(5)->ReportAggregatesOnly(true);

// Online with nothing to do.
void BM_FrameOnlineIdle(benchmark::State& state)
{
    LoopbackBoard board(SlowAnswers());
    BoardLink link{BoardOutbox(UserDataDir() + "/bench-outbox-idle")};
    link.Configure(SendingTo(board.Url()));
    double slowestUs = 0.0;
    for (auto _ : state)
        TimedTick(&link, &slowestUs);
    // What the machine itself does to a frame now and then, to compare.
    state.counters["slowest frame us"] = slowestUs;
}
BENCHMARK(BM_FrameOnlineIdle)->Repetitions(5)->ReportAggregatesOnly(true);

// A run being sent and two ghosts downloaded, again as each ends.
void BM_FrameSendingAndDownloading(benchmark::State& state)
{
    LoopbackBoard board(SlowAnswers());
    BoardLink link{BoardOutbox(UserDataDir() + "/bench-outbox-busy")};
    link.Configure(SendingTo(board.Url()));
    const std::string run = "vortlane-replay 1\n" + std::string(30 * 1024, 'r') + "\n";
    std::string text, error;
    int64_t cSent = 0, cDownloaded = 0;
    double slowestUs = 0.0;
    for (auto _ : state) {
        TimedTick(&link, &slowestUs);
        if (link.LastRunStatus() != "Board: sending…") {
            state.PauseTiming();
            link.RaceFinished(run);
            ++cSent;
            state.ResumeTiming();
        }
        for (int64_t ghost : {11, 12}) {
            if (link.TakeReplay(ghost, &text, &error))
                ++cDownloaded;
            link.WantReplay(ghost);
        }
    }
    state.counters["runs sent"] = double(cSent);
    state.counters["ghosts downloaded"] = double(cDownloaded);
    // The frame an answer lands on: its text moved over, its entry removed.
    state.counters["slowest frame us"] = slowestUs;
}
BENCHMARK(BM_FrameSendingAndDownloading)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame's own work: a fixed amount of arithmetic (about a millisecond),
// which the board's threads and the checking copy would lengthen if they
// took the game's core from it.
double FrameWork(int cSteps)
{
    double sum = 0.0;
    for (int i = 0; i < cSteps; ++i)
        sum += std::sqrt(double(i) + sum * 1e-9);
    return sum;
}

struct FrameTimes {
    double medianUs = 0.0, p999Us = 0.0, maxUs = 0.0;
};

FrameTimes Summary(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    FrameTimes times;
    times.medianUs = us[us.size() / 2];
    times.p999Us = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.999))];
    times.maxUs = us.back();
    return times;
}

// The frames of a race with the board quiet, then with a run sent and two
// ghosts downloaded and checked (each, once done, replaced by another).
void CompareFrames()
{
    constexpr int kFrames = 3000;
    int cSteps = 1000;
    for (;;) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FrameWork(cSteps));
        if (std::chrono::steady_clock::now() - start > std::chrono::microseconds(1000) || cSteps > (1 << 28))
            break;
        cSteps *= 2;
    }
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    FieldFromCode("0000-002T", &seed, &density);
    const FieldSettings settings = StandardFieldSettings(density);
    UseFieldSettingsForRun(settings);
    ParFlight flight;
    FlyParRace(seed, &flight);
    ClearFieldSettingsForRun();
    const std::string replay = ReplayToText(flight.replay);

    LoopbackBoard board(SlowAnswers(replay));
    // *pus gets the whole frame, *pboardUs the board's part of it.
    const auto frame = [cSteps](const std::function<void()>& boardWork, std::vector<double>* pus,
                                std::vector<double>* pboardUs) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FrameWork(cSteps));
        const auto boardStart = std::chrono::steady_clock::now();
        boardWork();
        const auto end = std::chrono::steady_clock::now();
        pus->push_back(std::chrono::duration<double, std::micro>(end - start).count());
        pboardUs->push_back(std::chrono::duration<double, std::micro>(end - boardStart).count());
        // The rest of a 60 Hz frame's time would go to drawing and waiting.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };

    std::vector<double> quietUs, busyUs, quietBoardUs, busyBoardUs;
    {
        BoardLink link{BoardOutbox(UserDataDir() + "/bench-outbox-frames-quiet")};
        link.Configure(BoardConfig());
        for (int i = 0; i < kFrames; ++i)
            frame([&] { link.Tick(); }, &quietUs, &quietBoardUs);
    }
#ifdef VORTLANE_BENCH_GAME
    const std::string program = VORTLANE_BENCH_GAME;
#else
    const std::string program;
#endif
    const std::string folder = UserDataDir() + "/bench-ghosts";
    MakeFolders(folder);
    int cChecked = 0, cRefused = 0;
    int64_t nextRun = 100;
    {
        BoardLink link{BoardOutbox(UserDataDir() + "/bench-outbox-frames-busy")};
        link.Configure(SendingTo(board.Url()));
        std::unique_ptr<GhostJob> apjob[2];
        std::vector<std::string> spent;
        const auto boardWork = [&] {
            link.Tick();
            for (std::unique_ptr<GhostJob>& pjob : apjob) {
                if (pjob != nullptr && pjob->GetState() == GhostJob::State::kReady) {
                    ++cChecked;
                    spent.push_back(pjob->KeptPath());
                    pjob.reset();
                } else if (pjob != nullptr && pjob->GetState() == GhostJob::State::kFailed) {
                    ++cRefused;
                    pjob.reset();
                }
                if (pjob == nullptr)
                    pjob = std::make_unique<GhostJob>(program, folder, link.BoardIdentity(), seed, settings, nextRun++);
                pjob->Tick(link);
            }
        };
        for (int i = 0; i < kFrames; ++i) {
            frame(boardWork, &busyUs, &busyBoardUs);
            // The next ghost is downloaded again, not taken from the folder.
            for (const std::string& path : spent)
                unlink(path.c_str());
            spent.clear();
            // Between frames, as the end of a race does: the next run to send.
            if (link.LastRunStatus() != "Board: sending…")
                link.RaceFinished(replay);
        }
    }
    const FrameTimes quiet = Summary(quietUs), busy = Summary(busyUs);
    std::printf("%d frames of %.1f ms of work each, the board quiet: median %.1f us, p99.9 %.1f us, slowest "
                "%.1f us\n",
                kFrames, quiet.medianUs / 1000.0, quiet.medianUs, quiet.p999Us, quiet.maxUs);
    std::printf("  a run sent and 2 ghosts downloaded and checked meanwhile (%d verified, %d refused): median "
                "%.1f us, p99.9 %.1f us, slowest %.1f us\n",
                cChecked, cRefused, busy.medianUs, busy.p999Us, busy.maxUs);
    std::printf("  added: median %+.1f us (goal: <= 100 us), p99.9 %+.1f us, slowest frame %+.1f us (goal: no "
                "frame over 2000 us longer)\n",
                busy.medianUs - quiet.medianUs, busy.p999Us - quiet.p999Us, busy.maxUs - quiet.maxUs);
    const FrameTimes quietBoard = Summary(quietBoardUs), busyBoard = Summary(busyBoardUs);
    std::printf("  the board's own work in a frame, quiet: median %.2f us, p99.9 %.2f us, slowest %.1f us; busy: "
                "median %.2f us, p99.9 %.2f us, slowest %.1f us\n",
                quietBoard.medianUs, quietBoard.p999Us, quietBoard.maxUs, busyBoard.medianUs, busyBoard.p999Us,
                busyBoard.maxUs);
    if (program.empty())
        std::printf("  (this build has no game to check ghosts with: each was refused unchecked)\n");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    GameSettings::SetReadOnly(true);
    GameSettings::Initialize();
    CompareFrames();
    return 0;
}
