// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The longest player name, in characters, as the board takes names.
constexpr int kPlayerNameMaxChars = 24;

// What a typed line can hold at all: no control character, no lone
// surrogate, no function-key code.
bool IsTypable(unsigned codePoint);

// Whether a name may grow by the character (a code point) after what is
// typed so far, by the board's rule: letters and digits of any script, '.',
// '_' and '-', and single spaces between words, at most kPlayerNameMaxChars.
// Letters of other scripts are left to the board, which knows them all.
bool PlayerNameTakes(const std::string& sofar, unsigned codePoint);
// The name by that rule: what it does not take (bytes that are no UTF-8
// included) is left out, a space at either end dropped.
std::string PlayerNameWithin(const std::string& text);
// Whether the text is a name by that rule just as it stands.
bool IsPlayerName(const std::string& text);
