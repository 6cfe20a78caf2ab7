// SPDX-License-Identifier: MIT
// What the board adds to a frame. Goal: <= 0.1 ms at the median while a run
// is sent and two ghosts are downloaded, against the frame of a game with
// no board. The board here is a loopback server that takes its time over
// each answer, so that the requests stay in flight while the frames tick.
#include <benchmark/benchmark.h>

#include "online/BoardLink.h"
#include "online/BoardOutbox.h"
#include "online/LoopbackBoard.h"
#include "online/OnlineTestSupport.h"
#include "sys/UserDirs.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Takes its time over each answer, so that requests stay in flight.
LoopbackBoard::Handler SlowAnswers()
{
    return [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (req.method == "POST") {
            res.status = 201;
            res.set_content(R"({"run": 1, "field": "0000-002T", "time_ms": 60000, "rank": 2, "best": false})",
                            "application/json");
        } else {
            res.set_content(std::string(30 * 1024, 'x'), "application/x-vortlane-replay");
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

} // namespace

BENCHMARK_MAIN();
