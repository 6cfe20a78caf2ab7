// SPDX-License-Identifier: MIT
#pragma once

#include "sys/Localization.h" // N_ marks table texts for the catalogue

#include <cstdint>
#include <string>

// Text helpers shared by the menu screens. Item texts are UTF-8.

// The font of the menu screens' items.
constexpr char kszMenuFont[] = "Helvetica";
constexpr int knMenuFontSize = 20;

// The longest item text in bytes (the buffer holds one more for the NUL).
constexpr int kcchMenuItemMax = 254;

// The localised form of a fixed English text.
std::string MenuString(const char* szEnglish);
// The localised form of a word kept with its context (NC_).
std::string MenuString(const ContextWord& word);
// The localised format for a count (its %d), in the form the number asks.
std::string MenuPlural(const char* szEnglish, const char* szEnglishPlural, long count);
// The number with the reader's decimal separator ("1,00" in German).
std::string LocalDecimal(double value, int cDecimals);
// A race time ("2:11,80" in German) and a delta ("+0,51"), as the screens show them.
std::string MenuRaceTime(int64_t ms);
std::string MenuRaceDelta(int64_t ms, int64_t referenceMs);
// The format (a whole sentence with printf placeholders) filled in.
std::string Formatted(const std::string& format, const std::string& a, const std::string& b = "");

// UTF-8 of one 16-bit key character; empty for what no font can show (the
// function-key codes 0xF700-0xF8FF, lone surrogates, NUL).
std::string UniCharToUtf8(unsigned short ch);
// Backspace in a typed UTF-8 text: drops its last whole character.
void DropLastCharacter(std::string& utf8);

// The text as an item may show it: valid UTF-8 only, without function-key
// codes, cut at a character boundary to kcchMenuItemMax bytes.
std::string MenuItemText(const char* szText);

// The row of a screen's table (entries with an iItem member) that stands at
// item iItem, or null.
template <class Row, int N> const Row* FindItemRow(const Row (&arows)[N], int iItem)
{
    for (const Row& row : arows)
        if (row.iItem == iItem)
            return &row;
    return nullptr;
}
