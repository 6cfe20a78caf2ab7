// SPDX-License-Identifier: MIT
// The board on PostgreSQL, in a cluster the test starts itself: the same
// API table as on SQLite, and two board processes on one database taking
// submissions at once.
#include "board/BoardApiCases.h"
#include "board/BoardProcess.h"
#include "board/PostgresCluster.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

// Starts one PostgreSQL cluster for the suite and gives each test a database of its own in it, so
// the tests share the server but no rows. The suite setup only records whether the start worked;
// SetUp then turns that into a skip, a failure or a go-ahead before each test body. The tests talk
// to the board processes over HTTP and check what the boards answer.
class BoardOnPostgres : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pcluster = new PostgresCluster();
        // On failure the pointer goes back to null, which SetUp checks; the delete in
        // TearDownTestSuite then does nothing.
        if (!s_pcluster->Start(&s_reason)) {
            delete s_pcluster;
            s_pcluster = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_pcluster;
        s_pcluster = nullptr;
    }
    void SetUp() override
    {
        // This comes before the null check so that a machine without PostgreSQL skips the tests,
        // while an installed one that fails to start makes them fail with the reason.
        if (PostgresCluster::BinFolder().empty())
            GTEST_SKIP() << "PostgreSQL is not installed";
        ASSERT_NE(s_pcluster, nullptr) << s_reason;
    }

    static PostgresCluster* s_pcluster;
    static std::string s_reason;
    // GoogleTest builds a new fixture object for each test, so each gets its own folder and log.
    TempFolder m_folder{"board-pg"};
};

PostgresCluster* BoardOnPostgres::s_pcluster = nullptr;
std::string BoardOnPostgres::s_reason;

} // namespace

TEST_F(BoardOnPostgres, TheApiTable)
{
    ASSERT_TRUE(s_pcluster->CreateDatabase("api"));
    BoardProcess board;
    ASSERT_TRUE(board.Start(s_pcluster->Target("api"), m_folder / "board.log")) << BoardProgram();
    RunBoardApiCases(&board, m_folder / "board.log");
    EXPECT_EQ(board.Stop(), 0);
}

TEST_F(BoardOnPostgres, TwoBoardsTakingRunsAtOnceEndWithOneBoard)
{
    ASSERT_TRUE(s_pcluster->CreateDatabase("shared"));
    const Replay fast = PilotReplay("0000-002T");
    Replay slow;
    ASSERT_TRUE(SlowerReplay(fast, &slow));
    const std::string fastText = ReplayToText(fast);
    const std::string slowText = ReplayToText(slow);

    BoardProcess boards[2];
    // The test sends 12 registrations and 72 runs in a burst, so the write allowance is set far
    // above that; a refused run would count as failed.
    for (BoardProcess& board : boards)
        ASSERT_TRUE(board.Start(s_pcluster->Target("shared"), m_folder / "board.log",
                                {"--writes-per-minute", "100000", "--workers", "3", "--queue", "64"}));
    // Each player sends slow, fast, slow, fast... to both boards from two
    // threads at once: whatever the order, the best is the fast run.
    constexpr int kPlayers = 12;
    // Must be even: two threads per player send half each, and an odd number would leave the
    // stored count short of kPlayers * kRunsEach.
    constexpr int kRunsEach = 6;
    std::vector<std::string> tokens;
    for (int i = 0; i < kPlayers; ++i) {
        // Players register on alternating boards but send runs to both, so a token issued by one
        // board must work on the other.
        const auto result = boards[i % 2].Client()->Post(
            "/api/1/players", nlohmann::json{{"name", "Racer " + std::to_string(i)}}.dump(), "application/json");
        ASSERT_TRUE(result && result->status == 201);
        tokens.push_back(BodyJson(result).value("token", ""));
    }
    std::atomic<int> cStored{0};
    std::atomic<int> cFailed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2 * kPlayers; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        // Thread 5, for example, talks to board 1 for player 2.
        threads.emplace_back([&, t] {
            const auto pclient = boards[t % 2].Client();
            const std::string& token = tokens[size_t(t / 2)];
            for (int r = 0; r < kRunsEach / 2; ++r) {
                // A player's two threads are out of step: thread 4 sends slow, fast, slow while
                // thread 5 sends fast, slow, fast, so each player sends three of each.
                const std::string& text = (r + t) % 2 ? fastText : slowText;
                const auto result = pclient->Post("/api/1/runs", {{"Authorization", "Bearer " + token}}, text,
                                                  "application/x-vortlane-replay");
                (result && result->status == 201 ? cStored : cFailed)++;
            }
        });
    }
    // The counters are final only after the joins, and destroying a thread that is still joinable
    // would end the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(cFailed.load(), 0);
    EXPECT_EQ(cStored.load(), kPlayers * kRunsEach);

    // Both boards read the same board: every player once, with the fast time.
    nlohmann::json read[2];
    for (int b = 0; b < 2; ++b)
        read[b] = BodyJson(boards[b].Client()->Get("/api/1/fields/0000-002T?top=100"));
    EXPECT_EQ(read[0]["runs"], read[1]["runs"]);
    ASSERT_EQ(read[0]["runs"].size(), size_t(kPlayers)) << read[0].dump();
    std::set<std::string> names;
    for (size_t i = 0; i < read[0]["runs"].size(); ++i) {
        const nlohmann::json& row = read[0]["runs"][i];
        // All the times are equal, yet the ranks must still run 1 to 12 without shared places.
        EXPECT_EQ(row.value("rank", 0), int(i) + 1);
        EXPECT_EQ(row.value("time_ms", int64_t(0)), fast.result.ms);
        EXPECT_TRUE(row.value("replay", false));
        names.insert(row.value("name", ""));
    }
    EXPECT_EQ(names.size(), size_t(kPlayers)) << "a player listed twice";
    for (int i = 0; i < kPlayers; ++i) {
        const nlohmann::json player =
            BodyJson(boards[i % 2].Client()->Get(("/api/1/players/Racer%20" + std::to_string(i)).c_str()));
        // Six runs were accepted for each player, but only one may be listed for the field.
        EXPECT_EQ(player["runs"].size(), 1u) << i;
    }
    for (BoardProcess& board : boards)
        EXPECT_EQ(board.Stop(), 0);
}
