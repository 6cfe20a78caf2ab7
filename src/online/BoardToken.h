// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The player's board token, in a file of its own beside the settings
// (ConfigDir()/board-token, or in the given folder), readable by the user
// alone. It is never shown and never logged.
std::string BoardTokenPath(const std::string& folder = std::string());
// "" when there is none (or the file is not the user's alone).
std::string LoadBoardToken(const std::string& folder = std::string());
bool SaveBoardToken(const std::string& token, const std::string& folder = std::string());
