// SPDX-License-Identifier: MIT
#pragma once

#include <string>

class BoardProcess;

// The table of API cases, run against a fresh board on either database.
// Its log must hold one line per request and no token.
void RunBoardApiCases(BoardProcess* pboard, const std::string& logPath);
