// SPDX-License-Identifier: MIT
// The game's board client against a real vortlane-board: joining, a run
// taken and ranked, the board gone and back, the waiting run sent once.
#include "board/BoardProcess.h"
#include "online/BoardLink.h"
#include "online/BoardOutbox.h"
#include "online/BoardToken.h"
#include "online/OnlineTestSupport.h"
#include "race/Replay.h"
#include "sys/UserDirs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A run the board takes: the par pilot over a field.
const std::string& PilotRunText()
{
    // Kept in a static because the flight is simulated in full; both races in the test below send
    // this same text.
    static const std::string text = ReplayToText(PilotReplay("0000-002T"));
    return text;
}

// The three stages hand their state on through one database, one log and one outbox folder. The
// inner blocks matter: leaving the first ends the board process, so the second stage finds nobody
// at the old address, and each link is gone before the next opens the same outbox.
TEST(BoardLinkTest, ARealBoardTakesTheRunAndAStoppedOneGetsItLaterOnce)
{
    ASSERT_TRUE(MakeDirs(UserDataDir()));
    const std::string database = UserDataDir() + "/board.sqlite";
    const std::string log = UserDataDir() + "/board.log";
    const std::string outbox = UserDataDir() + "/outbox-real";
    std::string token;
    std::string url;
    {
        BoardProcess board;
        ASSERT_TRUE(board.Start(database, log));
        url = board.Url();
        BoardLink link{BoardOutbox(outbox)};
        BoardConfig config = SendingTo(url);
        // Joining starts without a token, as for a new player; the one it brings is configured
        // before the first race is sent.
        config.token.clear();
        link.Configure(config);
        link.Join("Ana");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string name;
        // The loop ends once the token is handed over. After 20 seconds it gives up, and the check
        // for an empty token stops the test.
        while (!link.TakeJoined(&token, &name) && std::chrono::steady_clock::now() < until) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.JoinStatus(), "Joined as Ana");
        ASSERT_FALSE(token.empty());
        // Differs from the joined name in case alone, and must still count as taken.
        link.Join("ana");
        // At most 2000 rounds of 10 ms, so about 20 seconds.
        for (int i = 0; i < 2000 && link.JoinStatus() == "Joining…"; ++i) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.JoinStatus(), "Name taken");

        config.token = token;
        link.Configure(config);
        ASSERT_TRUE(link.RaceFinished(PilotRunText()));
        EXPECT_EQ(TickUntilAnswered(&link, 60), "Board: 1st, new best");
        // The field's board completes the line with its count, and lists the run.
        for (int i = 0; i < 2000 && link.LastRunStatus() != "Board: 1st of 1, new best"; ++i) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.LastRunStatus(), "Board: 1st of 1, new best");
        const BoardStanding standing = link.Standing("0000-002T", false);
        EXPECT_TRUE(standing.fKnown);
        EXPECT_EQ(standing.bestName, "Ana");
        EXPECT_EQ(standing.rank, 1);
        EXPECT_EQ(link.OutboxSize(), 0u);
        const auto result = board.Client()->Get("/fields/0000-002T");
        ASSERT_TRUE(result);
        EXPECT_NE(result->body.find("Ana"), std::string::npos) << "the run shows on the field's page";
    }
    // The board is down: the next race waits in the outbox.
    {
        // url still names the stopped board, so the run cannot be delivered and stays in the
        // outbox folder.
        BoardLink link{BoardOutbox(outbox)};
        BoardConfig config = SendingTo(url);
        config.token = token;
        link.Configure(config);
        ASSERT_TRUE(link.RaceFinished(PilotRunText()));
        EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
        EXPECT_EQ(link.OutboxSize(), 1u);
    }
    // Up again (on another port): the next start sends it, once.
    BoardProcess board;
    ASSERT_TRUE(board.Start(database, log));
    BoardLink link{BoardOutbox(outbox)};
    BoardConfig config = SendingTo(board.Url());
    config.token = token;
    link.Configure(config);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // RaceFinished is not called in this stage: what goes out can only have come from the folder
    // the previous link left.
    while (link.OutboxSize() > 0 && std::chrono::steady_clock::now() < until) {
        link.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(link.OutboxSize(), 0u);
    // Another 50 rounds of 10 ms after the outbox is empty give a repeated submission the time to
    // reach the log.
    for (int i = 0; i < 50; ++i) {
        link.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Stopped before its log is read, so the count is taken from a finished file.
    board.Stop();
    FILE* pfile = std::fopen(log.c_str(), "r");
    ASSERT_NE(pfile, nullptr);
    int cSubmissions = 0;
    char aline[1024];
    // Each line naming the request counts once. The attempt made while the board was down reached
    // no board and left no line, hence 2 and not 3.
    while (std::fgets(aline, sizeof aline, pfile) != nullptr)
        cSubmissions += std::strstr(aline, "POST /api/1/runs") != nullptr ? 1 : 0;
    std::fclose(pfile);
    EXPECT_EQ(cSubmissions, 2) << "the first race and the waiting one, each once";
    EXPECT_EQ(LoadBoardToken(BoardAddress().Identity()), "") << "tests keep the token in no user folder";
}

} // namespace
