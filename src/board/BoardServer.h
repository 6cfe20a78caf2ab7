// SPDX-License-Identifier: MIT
#pragma once

#include "board/BoardService.h"

#include <string>

struct BoardServerOptions {
    std::string host = "127.0.0.1";
    int port = 8640; // 0: any free port (the one taken is printed)
    std::string database;
    std::string workerProgram; // this program, started with --worker
    int cWorkers = 1;
    int cQueueMax = 16;
    int verifyTimeoutMs = 20000;
    int cThreads = 256; // each keeps one connection while it is open
    BoardLimits limits;
    // Behind a proxy: the client is the last address of X-Forwarded-For.
    bool fTrustForwardedFor = false;
};

// Serves the board until SIGTERM or SIGINT, then lets the requests in
// flight finish, refuses new ones and closes the database. Returns the
// exit status.
int RunBoardServer(const BoardServerOptions& options);
