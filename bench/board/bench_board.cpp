// SPDX-License-Identifier: MIT
// The board's figures, each against its goal:
//   verified 3-minute runs a second on one core      >= 30
//   top-20 field board read, p99, 1 million runs      <= 5 ms SQLite, <= 10 ms PostgreSQL
//   board process memory, idle / 200 clients          <= 40 MiB / <= 80 MiB
//   a page at 200 concurrent clients, p99             <= 50 ms
// bench_board [--quick]: --quick stores 100,000 runs instead of a million.
#include "board/BoardDatabase.h"
#include "board/BoardProcess.h"
#include "board/BoardStore.h"
#include "board/PostgresCluster.h"
#include "board/RunVerifier.h"
#include "race/Replay.h"
#include "support/TestFolders.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Measures the board's speed and memory and prints each figure beside its goal. main first times
// run checking inside this process, then lets BoardFigures do the rest once for SQLite and, if a
// cluster starts, once for PostgreSQL. Each of those passes fills an empty database directly,
// starts a board process on it and times HTTP reads from this side of the connection. The read
// helpers return raw times in milliseconds, which Percentile reduces to one value and Report
// prints.
typedef std::chrono::steady_clock Clock;

// FillBoard stores this code as field 0 and BoardFigures asks for it by URL, so both must use the
// same one for the reads to find runs.
const char* const kFieldCode = "0000-002T";
constexpr int kFields = 10;

// Takes its own copy because it sorts. With 3000 values and 0.99 the index is 2970, which leaves
// 29 slower reads above it; the cap keeps a fraction of 1.0 from indexing past the end.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// fAtMost chooses the direction of the goal: true for times and memory, false for rates. A value
// equal to its goal counts as met.
void Report(const char* figure, double value, const char* unit, double goal, bool fAtMost)
{
    const bool fMet = fAtMost ? value <= goal : value >= goal;
    std::printf("%-52s %10.2f %-6s goal %s %g %s\n", figure, value, unit, fAtMost ? "<=" : ">=", goal,
                fMet ? "met" : "MISSED");
    // Minutes can pass between figures, so each line is pushed out at once even when the output
    // goes to a pipe.
    std::fflush(stdout);
}

// Resident memory of a process, in MiB.
double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this value in kB, so 51200 becomes 50 MiB. atof skips the padding after
        // the six-character label and stops at the unit.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0.0;
}

// Verification as a worker does it, on this thread pinned to one core.
void VerificationRate()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    StartSimulationForBoard();
    // The replay and its text are made before the clock starts, so the loop times CheckRunText
    // alone.
    const Replay run = PilotReplay(kFieldCode);
    const std::string text = ReplayToText(run);
    constexpr int kRuns = 40;
    const auto started = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        if (!CheckRunText(text).fAccepted) {
            std::printf("the pilot's run did not verify\n");
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // Verification time grows with the race's length: scaled to three minutes.
    const double perThreeMinutes = double(kRuns) / seconds * (double(run.result.ms) / 180000.0);
    std::printf("(a %.1f s run verified %d times in %.2f s on one core)\n", double(run.result.ms) / 1000.0, kRuns,
                seconds);
    Report("verified 3-minute runs per second, one core", perThreeMinutes, "runs/s", 30, false);
    // Threads and child processes inherit the affinity mask. Without widening it again, the board
    // and the 200 clients started later would all share one core.
    cpu_set_t all;
    CPU_ZERO(&all);
    for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i)
        CPU_SET(i, &all);
    sched_setaffinity(0, sizeof all, &all);
}

// cPlayers players with a best on each of kFields fields: cPlayers * kFields runs.
void FillBoard(const std::string& target, int cPlayers)
{
    BoardStore store;
    // The inserts below go straight to the tables, so the schema must exist before the second
    // connection opens.
    store.Open(target, 1); // creates the schema
    store.Close();
    BoardDatabase db;
    db.Open(target);
    const bool fPg = db.IsPostgres();
    const std::string n = std::to_string(cPlayers);
    db.Begin();
    // Both branches number the players from 1 to n and store a 32-byte token hash: two md5 texts
    // of 32 hex digits decode to the same length as randomblob(32).
    if (fPg)
        db.ExecScript(
            "INSERT INTO players (name, name_key, token_hash, created) SELECT 'Player ' || i, 'player ' || i, "
            "decode(md5(i::text) || md5(i::text), 'hex'), 0 FROM generate_series(1, " +
            n + ") i");
    else
        db.ExecScript("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                      ") INSERT INTO players (name, name_key, token_hash, created) SELECT 'Player ' || i, "
                      "'player ' || i, randomblob(32), 0 FROM n");
    for (int f = 0; f < kFields; ++f) {
        const std::string code = f == 0 ? kFieldCode : "0000-00" + std::to_string(10 + f) + "X";
        db.Query("INSERT INTO fields (code, seed, density) VALUES ($1, $2, 'N')",
                 {SqlValue::Text(code), SqlValue::Int(f)});
        // Times run from 120000 to 219999 ms; id 1 in field 0 gets 127919. As 7919 shares no
        // factor with 100000, any 100,000 consecutive ids get different times within a field.
        db.Query("INSERT INTO runs (player_id, field, time_ms, splits, submitted, best) SELECT id, $1, "
                 "120000 + (id * 7919 + $2) % 100000, '[15000,30000,45000,60000,75000,90000,105000,120000]', id, 1 "
                 "FROM players",
                 {SqlValue::Text(code), SqlValue::Int(f)});
    }
    db.Commit();
    // Gives the planner statistics on the newly loaded tables now, instead of whenever autovacuum
    // gets to them.
    if (fPg)
        db.ExecScript("ANALYZE");
}

std::vector<double> SequentialReads(const BoardProcess& board, const std::string& path, int cReads)
{
    // One kept-alive connection serves all the reads, so connecting is not paid again each time,
    // and no-delay keeps small requests from waiting in the socket.
    const auto pclient = board.Client();
    pclient->set_keep_alive(true);
    pclient->set_tcp_nodelay(true);
    std::vector<double> ms;
    for (int i = 0; i < cReads; ++i) {
        const auto started = Clock::now();
        // A path ending in '=' gets the read's number, making every URL different; other paths are
        // repeated unchanged.
        const std::string target = path.back() == '=' ? path + std::to_string(i) : path;
        const auto result = pclient->Get(target.c_str());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        // The first failure ends the series, so the result can hold fewer than cReads times.
        if (!result || result->status != 200) {
            std::printf("read %s failed: %s\n", path.c_str(), result ? result->body.c_str() : "no answer");
            break;
        }
    }
    return ms;
}

// cClients at once, each on its own connection, each reading cEach times.
std::vector<double> ConcurrentReads(const BoardProcess& board, const std::string& path, int cClients, int cEach,
                                    double* ppeakMiB)
{
    std::vector<double> ms;
    std::mutex mutex;
    std::atomic<int> cFailed{0};
    std::atomic<bool> fDone{false};
    // Samples memory every 20 ms while the clients run; a peak shorter than that can go unseen.
    std::thread watcher([&] {
        while (!fDone) {
            *ppeakMiB = std::max(*ppeakMiB, ResidentMiB(board.Pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::vector<std::thread> clients;
    for (int c = 0; c < cClients; ++c) {
        clients.emplace_back([&] {
            const auto pclient = board.Client();
            pclient->set_keep_alive(true);
            pclient->set_tcp_nodelay(true);
            std::vector<double> mine;
            for (int i = 0; i < cEach; ++i) {
                const auto started = Clock::now();
                const auto result = pclient->Get(path.c_str());
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (!result || result->status != 200)
                    ++cFailed;
            }
            // Each client keeps its times to itself until it has finished, so waiting for this
            // lock is never part of a measured read.
            std::lock_guard<std::mutex> lock(mutex);
            ms.insert(ms.end(), mine.begin(), mine.end());
        });
    }
    for (std::thread& client : clients)
        client.join();
    // Set only after every client has ended. The watcher writes through ppeakMiB, so it must be
    // joined before the caller reads that value.
    fDone = true;
    watcher.join();
    if (cFailed > 0)
        std::printf("(%d of the reads failed)\n", cFailed.load());
    return ms;
}

// Raises the board's per-minute limits far above the thousands of reads sent here within seconds.
const std::vector<std::string> kFastArgs = {"--reads-per-minute", "100000000", "--writes-per-minute", "100000000"};

void BoardFigures(const char* what, const std::string& target, double readGoalMs, bool fAll, int cPlayers,
                  const TempFolder& folder)
{
    const auto filled = Clock::now();
    FillBoard(target, cPlayers);
    std::printf("(%s: %d runs stored in %.1f s)\n", what, cPlayers * kFields,
                std::chrono::duration<double>(Clock::now() - filled).count());
    BoardProcess board;
    if (!board.Start(target, folder / "board.log", kFastArgs)) {
        std::printf("%s: the board did not start\n", what);
        return;
    }
    const std::string api = std::string("/api/1/fields/") + kFieldCode + "?top=20";
    SequentialReads(board, api, 200); // warm
    // Each read asks once (a parameter the board ignores), so none comes from its one-second cache.
    const std::vector<double> reads = SequentialReads(board, api + "&uncached=", 3000);
    char afigure[96];
    std::snprintf(afigure, sizeof afigure, "top-20 read p99, %d runs, %s", cPlayers * kFields, what);
    Report(afigure, Percentile(reads, 0.99), "ms", readGoalMs, true);
    if (fAll) {
        // Lets the board settle after 3,200 reads, so idle here means at rest after work, not
        // freshly started.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Report("board process memory, idle", ResidentMiB(board.Pid()), "MiB", 40, true);
        double peakMiB = 0.0;
        const std::vector<double> pages =
            ConcurrentReads(board, std::string("/fields/") + kFieldCode, 200, 50, &peakMiB);
        Report("a page at 200 concurrent clients, p99", Percentile(pages, 0.99), "ms", 50, true);
        Report("board process memory, 200 concurrent clients", peakMiB, "MiB", 80, true);
        std::printf("(page median %.2f ms over %zu reads)\n", Percentile(pages, 0.5), pages.size());
    }
    board.Stop();
}

} // namespace

int main(int argc, char** argv)
{
    const bool fQuick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int cPlayers = fQuick ? 10000 : 100000;
    // The final 0 keeps a value already in the environment, so another board program can be
    // measured without rebuilding.
    setenv("VL_BOARD_PROGRAM", VL_BOARD_PROGRAM_PATH, 0);
    VerificationRate();
    {
        TempFolder folder("bench-board");
        BoardFigures("SQLite", folder / "board.sqlite", 5, true, cPlayers, folder);
    }
    PostgresCluster cluster;
    std::string reason;
    // A machine without a usable PostgreSQL still gets the SQLite figures and a successful exit.
    if (!cluster.Start(&reason) || !cluster.CreateDatabase("bench")) {
        std::printf("PostgreSQL figures skipped: %s\n", reason.c_str());
        return 0;
    }
    TempFolder folder("bench-board-pg");
    BoardFigures("PostgreSQL", cluster.Target("bench"), 10, false, cPlayers, folder);
    // Missed goals do not change the exit status; they show only in the printed lines.
    return 0;
}
