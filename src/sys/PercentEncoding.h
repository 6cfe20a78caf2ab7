// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The one URL encoder of the game and the board: every byte but the
// unreserved ones (ASCII letters and digits, "-", ".", "_", "~") as "%XX",
// so the text stays a single path segment or query value whatever it holds.
std::string PercentEncoded(const std::string& text);
