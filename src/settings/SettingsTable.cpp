// SPDX-License-Identifier: MIT
#include "settings/SettingsTable.h"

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
    Int("Fullscreen", 1),                       // a first run starts full screen; the view toggles it
    Int("_ShowFPS", 0),                         // non-zero shows the frame-rate read-out
    Int("_FPSFontSize", 12),                    // frame-rate read-out font size
    String("_FPSFontName", "Helvetica"),        // frame-rate read-out font
    Float("FogStart", 10.0f),                   // fog begins this far from the ship
    Float("FogEndLow", 20.0f),                  // near fog end; graphics menu: 20 or 30
    Float("FogEndHigh", 50.0f),                 // view distance; graphics menu: 40, 50 or 65
    Float("LODDistMedium", 30.0f),              // asteroids beyond this use the medium mesh
    Float("LODDistFar", 55.0f),                 // asteroids beyond this use the coarse mesh
    Float("_AsteroidsDensityEdge", 0.01f),      // field density at the edge of the octant
    Float("_AsteroidsDensityCenter", 0.5f),     // density at the centre; graphics menu: 0.25 or 0.5
    Int("_AsteroidsSmoothness", 7),             // sphere detail; graphics menu: 5, 7 or 9
    Float("_AsteroidsMinR", 0.1f),              // smallest asteroid radius
    Float("_AsteroidsMaxR", 0.6f),              // largest asteroid radius
    Float("_PlayerRotationsPerSecond", 0.1f),   // fastest turn of the ship
    Float("_PlayerMaxSpeed", 4.0f),             // speed at full throttle, units per second
    Float("_PlayerMinSpeed", 0.0f),             // speed at zero throttle
    Float("_PlayerMaxAccel", 0.3f),             // how fast the ship chases its throttle
    Int("_CockpitTimerFontSize", 20),           // race clock font size
    String("_CockpitTimerFontName", "Courier"), // cockpit read-out font
    Int("_CockpitWayptFontSize", 12),           // gate counter font size
    Float("MouseSensitivity", 1.0f),            // pointer-to-turn gain
    Float("MouseDeadCenterPct", 0.05f),         // share of the view around the centre that does not steer
    Char("KeyDefaultThrustUp", 'w'),            // throttle up a fifth
    Char("KeyDefaultThrustDown", 's'),          // throttle down a fifth
    Char("KeyDefaultPause", 0x1B),              // Escape pauses the race
    Int("MouseInvert", 0),                      // 1 flips the vertical steering
    Float("SoundVolume", 1.0f),                 // effects on (1.0) or off (0.0)
    Float("MusicVolume", 0.5f),                 // sound menu: 0, 0.2, 0.5 or 1
    Int("MusicLastTrackIndex", -1),             // last track started; -1 so a first run plays track 0
    IntArray("RaceTimes"),                      // best times in whole seconds, best first, 0 = empty place
};

const int kSettingDefaultCount = int(sizeof kSettingDefaults / sizeof kSettingDefaults[0]);
