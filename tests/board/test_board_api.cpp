// SPDX-License-Identifier: MIT
// A real board on a loopback port, fed real runs flown by the par pilot:
// registering, submitting, refusals, reads, ranks and the daily board.
#include "board/BoardApiCases.h"
#include "board/BoardProcess.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

TEST(BoardApi, OnSqlite)
{
    TempFolder folder("board-api");
    BoardProcess board;
    ASSERT_TRUE(board.Start(folder / "board.sqlite", folder / "board.log")) << BoardProgram();
    RunBoardApiCases(&board, folder / "board.log");
    EXPECT_EQ(board.Stop(), 0);
}
