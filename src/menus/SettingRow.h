// SPDX-License-Identifier: MIT
#pragma once

#include "sys/Localization.h" // ContextWord

#include <string>

// One level a settings row can show: its word and the value it stores.
struct SettingLevel {
    ContextWord word;
    float value;
};

// How a row reads a stored value as one of its levels (listed in ascending
// order of value), so that a value written by hand still shows a level.
enum class LevelRule {
    kReached,     // the highest level the value reaches, else the lowest
    kZeroIsFirst, // exactly 0 is the first level; any other value the highest
                  // level it reaches, but never the first (a flag, a volume)
    kNearest,     // the nearest level
};

// The type the setting is stored as.
enum class StoredAs { kInt, kFloat };

// The levels of a row, taken from an array.
struct SettingLevels {
    template <int N>
    constexpr SettingLevels(const SettingLevel (&alevel)[N])
        : alevel(alevel),
          cLevels(N)
    {}
    const SettingLevel* alevel;
    int cLevels;
};

// A menu item that shows a setting as its label, two blanks and the level's
// word, and steps it round its levels (a click or Right goes up, Left down).
struct SettingRow {
    int iItem;
    const char* szLabel;
    const char* szKey;
    SettingLevels levels;
    LevelRule rule = LevelRule::kZeroIsFirst;
    StoredAs type = StoredAs::kInt;
    // What else a newly stored level sets, or null.
    void (*pfnAlsoStore)(int iLevel) = nullptr;
    // Shows the level's value (times fShowScale) with this many decimals, in
    // the reader's form, in place of its word; through szUnitFormat (a
    // localised format of one %s) where it has a unit.
    int cDecimals = -1;
    float fShowScale = 1.0f;
    const char* szUnitFormat = nullptr;
};

// The level the row's setting shows now.
int SettingRowLevel(const SettingRow& row);
// The row's item text from the store.
std::string SettingRowText(const SettingRow& row);
// Stores the next level (direction +1) or the previous one (-1), round.
void StepSettingLevel(const SettingRow& row, int direction);
