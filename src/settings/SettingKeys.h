// SPDX-License-Identifier: MIT
#pragma once

// The name of every setting, as stored in the player's settings file. Use these
// instead of string literals so that a misspelt key fails to compile rather
// than reading a default forever. SettingsList.h declares them, one line each.
namespace SettingKey {
#define SETTING_KEY(name, key, ...) inline constexpr char name[] = key;
#define SETTING_FLAG SETTING_KEY
#define SETTING_INT SETTING_KEY
#define SETTING_FLOAT SETTING_KEY
#define SETTING_STRING SETTING_KEY
#define SETTING_CHAR SETTING_KEY
#define SETTING_INT_ARRAY(name, key) inline constexpr char name[] = key;
#include "settings/SettingsList.h"
#undef SETTING_KEY
} // namespace SettingKey

// What the "Ghost" setting's values choose.
// World: the board's first on the field; Next: the run one place above the player's.
enum GhostChoice { kGhostOff = 0, kGhostBest = 1, kGhostPar = 2, kGhostWorld = 3, kGhostNext = 4 };
