// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A player's name on the board: 1-24 characters of letters and digits of
// any script (with the marks that belong to them), single spaces between
// words, '.', '_' and '-'. Names that look alike are the same name, so one
// player cannot pass for another.
constexpr int kBoardNameMaxChars = 24;

struct BoardName {
    std::string text; // as shown: NFC, UTF-8
    std::string key;  // what must be unique: case-folded and reduced to its look-alike skeleton
};

// False, with the reason in English, for a name the board does not take.
bool BoardNameFromText(const std::string& utf8, BoardName* pname, std::string* preason);
