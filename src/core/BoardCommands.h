// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

// The board from the command line, without a window. address "" is the
// stored one. Each prints one line and returns the exit status: 0 done,
// 1 the board refused, 2 bad arguments or no address, 3 the board could not
// be reached.

// --join NAME: registers the name, keeps the token (mode 0600) with the
// address and the name, and turns Send Runs on.
int RunJoinCommand(const std::string& address, const std::string& name, FILE* out);
// --send FILE: sends a replay file with the kept token.
int RunSendCommand(const std::string& address, const std::string& path, FILE* out);
