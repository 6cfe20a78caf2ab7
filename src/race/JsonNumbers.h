// SPDX-License-Identifier: MIT
#pragma once

// Careful reading of outside JSON (records, replays): every accessor checks
// kind and range and never throws.

#include "race/FieldSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The text under key, or "" when absent or not text.
std::string JsonString(const nlohmann::json& object, const char* key);
// The integer under key when it lies within lo..hi.
bool JsonInteger(const nlohmann::json& object, const char* key, int64_t lo, int64_t hi, int64_t* pvalue);
// The array under key, or null.
const nlohmann::json* JsonArray(const nlohmann::json& object, const char* key);
// A number as float; beyond the float range it becomes infinite, which the
// callers refuse.
float JsonFloat(const nlohmann::json& number);
// The shortest decimal that reads back as the same float.
double ShortestFloat(float value);

nlohmann::json FieldSettingsToJson(const FieldSettings& settings);
// Every key must be there as a number.
bool FieldSettingsFromJson(const nlohmann::json& object, const char* key, FieldSettings* psettings);

// A name without folders, dots in front or odd characters, safe to join to
// a folder of ours.
bool IsSafeFileName(const std::string& name);
