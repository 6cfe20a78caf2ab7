// SPDX-License-Identifier: MIT
#include "settings/SettingsTable.h"

#include "sys/KeyCodes.h"
#include "settings/SettingKeys.h"

#include <climits>
#include <cstring>

namespace {
// The bounds are doubles so that one pair of fields serves int and float settings alike. A double
// holds every int exactly, so even Flag's INT_MIN to INT_MAX loses nothing.
constexpr SettingDefault Int(const char* key, int value, int min, int max)
{
    return {key, kSettingInt, value, 0.0f, "", double(min), double(max)};
}
// An on/off int: any value but 0 is on, as the readers test it.
constexpr SettingDefault Flag(const char* key, int value) { return Int(key, value, INT_MIN, INT_MAX); }
constexpr SettingDefault Float(const char* key, float value, float min, float max)
{
    // Widening keeps the float's own value: a bound of 0.9f is stored as that float, not as the
    // double 0.9.
    return {key, kSettingFloat, 0, value, "", double(min), double(max)};
}
// Only the pointers are kept, so both texts must outlive the table, as literals do. The zero
// bounds are no range.
constexpr SettingDefault String(const char* key, const char* value)
{
    return {key, kSettingString, 0, 0.0f, value, 0.0, 0.0};
}
constexpr SettingDefault Char(const char* key, unsigned short value)
{
    // The code goes into iValue: 'w' is held as 119.
    return {key, kSettingChar, value, 0.0f, "", 0.0, 0.0};
}
constexpr SettingDefault IntArray(const char* key) { return {key, kSettingIntArray, 0, 0.0f, "", 0.0, 0.0}; }
} // namespace

// The table SettingsList.h spells out, one entry a line.
const SettingDefault kSettingDefaults[] = {
#define SETTING_FLAG(name, key, value) Flag(SettingKey::name, value),
#define SETTING_INT(name, key, value, min, max) Int(SettingKey::name, value, min, max),
#define SETTING_FLOAT(name, key, value, min, max) Float(SettingKey::name, value, min, max),
#define SETTING_STRING(name, key, value) String(SettingKey::name, value),
#define SETTING_CHAR(name, key, value) Char(SettingKey::name, value),
#define SETTING_INT_ARRAY(name, key) IntArray(SettingKey::name),
#include "settings/SettingsList.h"
};

const int kSettingDefaultCount = int(sizeof kSettingDefaults / sizeof kSettingDefaults[0]);

// Compares the text, not the pointer, entry by entry. The result points into the table itself, so
// the caller must not free it.
const SettingDefault* FindSettingDefault(const char* key)
{
    if (!key)
        return nullptr;
    for (const SettingDefault& entry : kSettingDefaults)
        if (std::strcmp(entry.szKey, key) == 0)
            return &entry;
    return nullptr;
}
