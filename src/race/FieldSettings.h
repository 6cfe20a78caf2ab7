// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// The settings that shape a race beside its seed: the field's densities and
// asteroid sizes and the ship's flight limits. Two races compare only when
// all of these agree. (Asteroid smoothness and the fog only change the look.)
struct FieldSettings {
    float densityEdge = 0.0f;
    float densityCenter = 0.0f;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    float maxSpeed = 0.0f;
    float minSpeed = 0.0f;
    float maxAccel = 0.0f;
    float rotationsPerSecond = 0.0f;

    // The setting keys in field order, for files that name them.
    static constexpr int kCount = 8;
    static const char* const kaszKeys[kCount];
    float* Values() { return &densityEdge; }
    const float* Values() const { return &densityEdge; }

    bool operator==(const FieldSettings& other) const;
    bool operator!=(const FieldSettings& other) const { return !(*this == other); }
};

// The current values from the settings store.
FieldSettings FieldSettingsFromStore();
// The values of the settings table's defaults: the field a fresh store races.
FieldSettings DefaultFieldSettings();

// Eight hex digits that change with any of the values' bits.
std::string FieldSettingsFingerprint(const FieldSettings& settings);

// Which field settings a race used: one of the two the menus offer (the
// defaults, or the defaults with the centre density halved), or a
// hand-edited set of tuning values, a "custom" field.
enum class FieldDensity { kNormal, kHalf, kCustom };

// The centre density of the menus' HALF choice (NORMAL is the default).
constexpr float kHalfDensityCenter = 0.25f;

// The settings of kNormal or kHalf: the registered defaults, the centre
// density halved for kHalf. (kCustom gives the defaults too.)
FieldSettings StandardFieldSettings(FieldDensity density);
// kNormal or kHalf when the settings are exactly one of those, else kCustom.
FieldDensity FieldDensityOf(const FieldSettings& settings);

// Whether every value lies within what the settings store lets it take.
bool FieldSettingsInRange(const FieldSettings& settings);

// The settings hold for the next races and replays alone, whatever the
// player's own are, until ClearFieldSettingsForRun(). Nothing is written.
void UseFieldSettingsForRun(const FieldSettings& settings);
void ClearFieldSettingsForRun();
