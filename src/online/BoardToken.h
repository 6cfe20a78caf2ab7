// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The player's board token, in a file of its own beside the settings
// (ConfigDir()/board-token, or in the given folder), readable by the user
// alone, with the board it was given by (BoardAddress::Identity): it goes
// to that board only, never to another one set for a run. It is never shown
// and never logged.
std::string BoardTokenPath(const std::string& folder = std::string());
// The token kept for the board; "" when there is none for it (or the file
// is not the user's alone).
std::string LoadBoardToken(const std::string& board, const std::string& folder = std::string());
bool SaveBoardToken(const std::string& board, const std::string& token, const std::string& folder = std::string());
