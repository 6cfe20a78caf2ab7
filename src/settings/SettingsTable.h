// SPDX-License-Identifier: MIT
#pragma once

// The keys the game knows (SettingsList.h), each with the kind of its default.
enum SettingKind {
    kSettingInt,
    kSettingFloat,
    kSettingString,
    kSettingChar,     // a key character (16-bit code)
    kSettingIntArray, // defaults to the empty array
};

struct SettingDefault {
    const char* szKey;
    SettingKind kind;
    int iValue; // int, or the character code
    float flValue;
    const char* szValue;
    // The values an int or float setting may take: a stored value outside
    // them reads as the nearest bound (NaN as the default).
    double minValue;
    double maxValue;
};

extern const SettingDefault kSettingDefaults[];
extern const int kSettingDefaultCount;

// The table's entry for the key; nullptr for a key the game does not know.
const SettingDefault* FindSettingDefault(const char* key);
