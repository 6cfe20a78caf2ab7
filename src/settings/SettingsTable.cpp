// SPDX-License-Identifier: MIT
#include "settings/SettingsTable.h"
#include "platform/KeyCodes.h"
#include "settings/SettingKeys.h"

namespace {
constexpr SettingDefault Int(const char* key, int value) { return {key, kSettingInt, value, 0.0f, ""}; }
constexpr SettingDefault Float(const char* key, float value) { return {key, kSettingFloat, 0, value, ""}; }
constexpr SettingDefault String(const char* key, const char* value) { return {key, kSettingString, 0, 0.0f, value}; }
constexpr SettingDefault Char(const char* key, unsigned short value) { return {key, kSettingChar, value, 0.0f, ""}; }
constexpr SettingDefault IntArray(const char* key) { return {key, kSettingIntArray, 0, 0.0f, ""}; }
} // namespace

// Keys starting with "_" are tuning values no menu offers (the graphics menu
// writes two of them). Nothing here is ever written to the player's file.
const SettingDefault kSettingDefaults[] = {
    Int(SettingKey::kFullscreen, 1),                      // a first run starts full screen; the view toggles it
    Int(SettingKey::kShowFPS, 0),                         // non-zero shows the frame-rate read-out
    Int(SettingKey::kFPSFontSize, 12),                    // frame-rate read-out font size
    String(SettingKey::kFPSFontName, "Helvetica"),        // frame-rate read-out font
    Float(SettingKey::kFogStart, 10.0f),                  // fog begins this far from the ship
    Float(SettingKey::kFogEndLow, 20.0f),                 // near fog end; graphics menu: 20 or 30
    Float(SettingKey::kFogEndHigh, 50.0f),                // view distance; graphics menu: 40, 50 or 65
    Float(SettingKey::kLODDistMedium, 30.0f),             // asteroids beyond this use the medium mesh
    Float(SettingKey::kLODDistFar, 55.0f),                // asteroids beyond this use the coarse mesh
    Float(SettingKey::kAsteroidsDensityEdge, 0.01f),      // field density at the edge of the octant
    Float(SettingKey::kAsteroidsDensityCenter, 0.5f),     // density at the centre; graphics menu: 0.25 or 0.5
    Int(SettingKey::kAsteroidsSmoothness, 7),             // sphere detail; graphics menu: 5, 7 or 9
    Float(SettingKey::kAsteroidsMinR, 0.1f),              // smallest asteroid radius
    Float(SettingKey::kAsteroidsMaxR, 0.6f),              // largest asteroid radius
    Float(SettingKey::kPlayerRotationsPerSecond, 0.1f),   // fastest turn of the ship
    Float(SettingKey::kPlayerMaxSpeed, 4.0f),             // speed at full throttle, units per second
    Float(SettingKey::kPlayerMinSpeed, 0.0f),             // speed at zero throttle
    Float(SettingKey::kPlayerMaxAccel, 0.3f),             // how fast the ship chases its throttle
    Int(SettingKey::kCockpitTimerFontSize, 20),           // race clock font size
    String(SettingKey::kCockpitTimerFontName, "Courier"), // cockpit read-out font
    Int(SettingKey::kCockpitWayptFontSize, 12),           // gate counter font size
    Float(SettingKey::kMouseSensitivity, 1.0f),           // pointer-to-turn gain
    Float(SettingKey::kMouseDeadCenterPct, 0.05f),        // share of the view around the centre that does not steer
    Char(SettingKey::kKeyDefaultThrustUp, 'w'),           // throttle up a fifth
    Char(SettingKey::kKeyDefaultThrustDown, 's'),         // throttle down a fifth
    Char(SettingKey::kKeyDefaultPause, KeyCode::kEscape), // Escape pauses the race
    Int(SettingKey::kMouseInvert, 0),                     // 1 flips the vertical steering
    Float(SettingKey::kSoundVolume, 1.0f),                // effects on (1.0) or off (0.0)
    Float(SettingKey::kMusicVolume, 0.5f),                // sound menu: 0, 0.2, 0.5 or 1
    Int(SettingKey::kMusicLastTrackIndex, -1),            // last track started; -1 so a first run plays track 0
    IntArray(SettingKey::kRaceTimes),                     // best times in whole seconds, best first, 0 = empty place
};

const int kSettingDefaultCount = int(sizeof kSettingDefaults / sizeof kSettingDefaults[0]);
