// SPDX-License-Identifier: MIT
#pragma once

// `vortlane-board --worker`: answers framed requests (see BoardWorkers.h)
// on standard input until it ends. Returns the exit status.
int RunBoardWorker();
