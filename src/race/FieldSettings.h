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
