// SPDX-License-Identifier: MIT
#pragma once

#include "sys/PlayerName.h"

#include <string>

// Longer than any board address a player types.
constexpr int kAddressMaxChars = 200;

// The player's name: the one set in Options or Online, else the login name
// (by the name's rule, so the board takes it too).
std::string PlayerName();

// One line of text typed into a screen's row, a key at a time: Return or
// keypad Enter keeps it, Esc gives up the change, Backspace drops the last
// character, and any other character is typed where the row's rule takes it.
class LineEdit {
public:
    enum class Rule { kAddress, kPlayerName };
    enum class Outcome { kTyping, kKept, kCancelled };

    void Start(const std::string& text, Rule rule);
    Outcome Key(unsigned short ch);
    // As typed so far (the kept text, once Key says kKept).
    const std::string& Text() const { return m_text; }
    // With the caret where the next character goes.
    std::string Shown() const { return m_text + "_"; }

private:
    std::string m_text;
    Rule m_rule = Rule::kAddress;
};
