// SPDX-License-Identifier: MIT
#pragma once

// The settings file's text, parsed and written the way the store does it.
// Kept apart from the file handling so a fuzz target can drive the parser on
// a byte buffer with exactly the caps the game applies to the file.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

// Our own file is a few kilobytes; anything this large is not ours.
constexpr size_t kSettingsTextMaxBytes = size_t(1) << 20;
// Nesting our own file never comes near; deeper text is refused before it is
// parsed, so neither the parser nor the writer ever sees it.
constexpr int kSettingsTextMaxDepth = 32;

enum SettingsTextVerdict {
    kSettingsTextOk,
    kSettingsTextTooLarge,
    kSettingsTextTooDeep,
    kSettingsTextInvalid, // not JSON, or not an object at the top
};

// True when arrays and objects nest more than limit deep, counting only
// brackets outside strings. Stops at the first bracket past the limit, so
// it is cheap on any text; run it before a JSON parser sees the text.
bool NestsDeeperThan(const char* data, size_t size, int limit);

// Parses the text of a settings file into *pvalues (an object) when the
// verdict is kSettingsTextOk; *pvalues is untouched otherwise. Never throws.
SettingsTextVerdict ParseSettingsText(const char* data, size_t size, nlohmann::json* pvalues);

// Words for the log line of a refused file ("too deeply nested", ...).
const char* SettingsTextVerdictWords(SettingsTextVerdict verdict);

// The file's text for these values: one key per line, each value written
// compactly, so the size stays close to the values' own and never grows with
// their depth. Text that is not valid UTF-8 is replaced, never thrown.
std::string FormatSettingsText(const nlohmann::json& values);
