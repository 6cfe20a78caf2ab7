// SPDX-License-Identifier: MIT
#include "race/FieldSettings.h"

#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsTable.h"

#include <cstdio>
#include <cstring>

// Treats the eight race-shaping settings as one array of floats, in step with this list of keys.
// The same index must mean the same setting in both, because loading, defaults, range checks and
// run overrides all walk them together. FieldDensityOf compares a set with the standard ones, and
// the fingerprint hashes the raw values for use in file names.
const char* const FieldSettings::kaszKeys[FieldSettings::kCount] = {
    SettingKey::kAsteroidsDensityEdge, SettingKey::kAsteroidsDensityCenter,   SettingKey::kAsteroidsMinR,
    SettingKey::kAsteroidsMaxR,        SettingKey::kPlayerMaxSpeed,           SettingKey::kPlayerMinSpeed,
    SettingKey::kPlayerMaxAccel,       SettingKey::kPlayerRotationsPerSecond,
};

// Fails the build when a field is added without raising kCount, or when one has another size.
static_assert(sizeof(FieldSettings) == FieldSettings::kCount * sizeof(float), "Values() walks the fields as an array");

// Comparing bytes means 0.0 and -0.0 count as different, while a NaN equals itself when its bits
// match.
bool FieldSettings::operator==(const FieldSettings& other) const
{
    // Bit for bit is the point: a replay must see the very numbers it was made with.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    return std::memcmp(Values(), other.Values(), sizeof(float) * kCount) == 0;
}

FieldSettings FieldSettingsFromStore()
{
    FieldSettings settings;
    float* values = settings.Values();
    for (int i = 0; i < FieldSettings::kCount; ++i)
        values[i] = GameSettings::GetFloatParam(FieldSettings::kaszKeys[i]);
    return settings;
}

FieldSettings DefaultFieldSettings()
{
    FieldSettings settings;
    float* values = settings.Values();
    for (int i = 0; i < FieldSettings::kCount; ++i)
        values[i] = FindSettingDefault(FieldSettings::kaszKeys[i])->flValue;
    return settings;
}

// RecordStore puts this text in its file names, so another hash or field order would leave
// existing records unfound. Different settings can still share a fingerprint;
// RecordStore::FromText compares the stored values too.
std::string FieldSettingsFingerprint(const FieldSettings& settings)
{
    // FNV-1a over the values' bit patterns.
    uint32_t hash = 2166136261u;
    unsigned char bytes[sizeof(float) * FieldSettings::kCount];
    std::memcpy(bytes, settings.Values(), sizeof bytes);
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    // Eight digits and the closing NUL.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", hash);
    return text;
}

FieldSettings StandardFieldSettings(FieldDensity density)
{
    FieldSettings settings;
    float* values = settings.Values();
    for (int i = 0; i < FieldSettings::kCount; ++i) {
        const SettingDefault* entry = FindSettingDefault(FieldSettings::kaszKeys[i]);
        values[i] = entry ? entry->flValue : 0.0f;
    }
    if (density == FieldDensity::kHalf)
        settings.densityCenter = kHalfDensityCenter;
    return settings;
}

FieldDensity FieldDensityOf(const FieldSettings& settings)
{
    // One differing bit in one value is enough to make a field custom. NORMAL is tried first.
    for (FieldDensity density : {FieldDensity::kNormal, FieldDensity::kHalf})
        if (settings == StandardFieldSettings(density))
            return density;
    return FieldDensity::kCustom;
}

bool FieldSettingsInRange(const FieldSettings& settings)
{
    for (int i = 0; i < FieldSettings::kCount; ++i) {
        const SettingDefault* entry = FindSettingDefault(FieldSettings::kaszKeys[i]);
        const float value = settings.Values()[i];
        // Written as a negated test so that a NaN, which fails both comparisons, is refused. A key
        // without a table entry is refused too.
        if (!entry || !(value >= entry->minValue && value <= entry->maxValue))
            return false;
    }
    return true;
}

void UseFieldSettingsForRun(const FieldSettings& settings)
{
    for (int i = 0; i < FieldSettings::kCount; ++i)
        GameSettings::OverrideFloatForRun(FieldSettings::kaszKeys[i], settings.Values()[i]);
}

void ClearFieldSettingsForRun() { GameSettings::ClearRunOverrides(); }
