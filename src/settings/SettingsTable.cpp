// SPDX-License-Identifier: MIT
#include "settings/SettingsTable.h"

#include "sys/KeyCodes.h"
#include "settings/SettingKeys.h"

#include <climits>
#include <cstring>

namespace {
constexpr SettingDefault Int(const char* key, int value, int min, int max)
{
    return {key, kSettingInt, value, 0.0f, "", double(min), double(max)};
}
// An on/off int: any value but 0 is on, as the readers test it.
constexpr SettingDefault Flag(const char* key, int value) { return Int(key, value, INT_MIN, INT_MAX); }
constexpr SettingDefault Float(const char* key, float value, float min, float max)
{
    return {key, kSettingFloat, 0, value, "", double(min), double(max)};
}
constexpr SettingDefault String(const char* key, const char* value)
{
    return {key, kSettingString, 0, 0.0f, value, 0.0, 0.0};
}
constexpr SettingDefault Char(const char* key, unsigned short value)
{
    return {key, kSettingChar, value, 0.0f, "", 0.0, 0.0};
}
constexpr SettingDefault IntArray(const char* key) { return {key, kSettingIntArray, 0, 0.0f, "", 0.0, 0.0}; }
} // namespace

// Keys starting with "_" are tuning values no menu offers (the graphics menu
// writes two of them). Nothing here is ever written to the player's file.
// Ranges are what the game can build and draw at a playable speed: the fog
// end bounds the part of the field walked each frame (it grows with the
// cube), sphere detail the triangles of every asteroid, font sizes the text
// canvases, the largest radius the sites the collision test looks at.
const SettingDefault kSettingDefaults[] = {
    Flag(SettingKey::kFullscreen, 1),                             // a first run starts full screen; the view toggles it
    Flag(SettingKey::kShowFPS, 0),                                // non-zero shows the frame-rate read-out
    Int(SettingKey::kFPSFontSize, 12, 6, 128),                    // frame-rate read-out font size
    String(SettingKey::kFPSFontName, "Helvetica"),                // frame-rate read-out font
    Float(SettingKey::kFogStart, 10.0f, 0.0f, 100.0f),            // fog begins this far from the ship
    Float(SettingKey::kFogEndLow, 20.0f, 1.0f, 100.0f),           // near fog end; graphics menu: 20 or 30
    Float(SettingKey::kFogEndHigh, 50.0f, 1.0f, 100.0f),          // view distance; graphics menu: 40, 50 or 65
    Float(SettingKey::kLODDistMedium, 30.0f, 0.0f, 200.0f),       // asteroids beyond this use the medium mesh
    Float(SettingKey::kLODDistFar, 55.0f, 0.0f, 200.0f),          // asteroids beyond this use the coarse mesh
    Float(SettingKey::kAsteroidsDensityEdge, 0.01f, 0.0f, 1.0f),  // field density at the edge of the octant
    Float(SettingKey::kAsteroidsDensityCenter, 0.5f, 0.0f, 1.0f), // density at the centre; graphics menu: 0.25 or 0.5
    Int(SettingKey::kAsteroidsSmoothness, 7, 3, 16),              // sphere detail; graphics menu: 5, 7 or 9
    Float(SettingKey::kAsteroidsMinR, 0.1f, 0.01f, 1.0f),         // smallest asteroid radius
    Float(SettingKey::kAsteroidsMaxR, 0.6f, 0.01f, 1.0f),         // largest asteroid radius
    Float(SettingKey::kPlayerRotationsPerSecond, 0.1f, 0.0f, 10.0f), // fastest turn of the ship
    Float(SettingKey::kPlayerMaxSpeed, 4.0f, 0.0f, 50.0f),           // speed at full throttle, units per second
    Float(SettingKey::kPlayerMinSpeed, 0.0f, 0.0f, 50.0f),           // speed at zero throttle
    Float(SettingKey::kPlayerMaxAccel, 0.3f, 0.0f, 100.0f),          // how fast the ship chases its throttle
    Int(SettingKey::kCockpitTimerFontSize, 20, 6, 128),              // race clock font size
    String(SettingKey::kCockpitTimerFontName, "Courier"),            // cockpit read-out font
    Int(SettingKey::kCockpitWayptFontSize, 12, 6, 128),              // gate counter font size
    Float(SettingKey::kMouseSensitivity, 1.0f, 0.0f, 10.0f),         // pointer-to-turn gain
    Float(SettingKey::kMouseDeadCenterPct, 0.05f, 0.0f, 0.9f),       // view share around the centre that does not steer
    Char(SettingKey::kKeyDefaultThrustUp, 'w'),                      // throttle up a fifth
    Char(SettingKey::kKeyDefaultThrustDown, 's'),                    // throttle down a fifth
    Char(SettingKey::kKeyDefaultPause, KeyCode::kEscape),            // Escape pauses the race
    Flag(SettingKey::kMouseInvert, 0),                               // non-zero flips the vertical steering
    Float(SettingKey::kSoundVolume, 1.0f, 0.0f, 1.0f),               // effects on (1.0) or off (0.0)
    Float(SettingKey::kMusicVolume, 0.5f, 0.0f, 1.0f),               // sound menu: 0, 0.2, 0.5 or 1
    // The last track started (-1: a first run plays track 0); any index works, the music takes it modulo 4.
    Int(SettingKey::kMusicLastTrackIndex, -1, INT_MIN, INT_MAX),
    IntArray(SettingKey::kRaceTimes), // best times in whole seconds, best first, 0 = empty place
    Int(SettingKey::kGhost, 1, 0,
        2), // graphics menu: the ghost of the best run on this field (1), of its par (2), none (0)
    Flag(SettingKey::kPauseOnFocusLoss, 1), // non-zero pauses a race when the window loses focus or is minimised
    Flag(SettingKey::kShipLight, 1),        // non-zero adds a light at the eye that shows the rock ahead
    // Non-zero: the throttle keys are the physical keys that type them on a
    // US layout, so the default w/s sit above each other on every layout.
    // Binding a throttle key in the keyboard menu clears it.
    Flag(SettingKey::kKeyThrustByPosition, 1),
    Flag(SettingKey::kGateMarker, 1),        // graphics menu: a marker on the active gate, or an arrow at the edge
    Flag(SettingKey::kDangerWarning, 1),     // graphics menu: the edge glows and a tone sounds before a contact
    Int(SettingKey::kSplitColours, 0, 0, 1), // split deltas: 0 green/red, 1 blue/orange
    Char(SettingKey::kKeySteerLeft, KeyCode::kLeftArrow), // keys steer like the pointer at full deflection
    Char(SettingKey::kKeySteerRight, KeyCode::kRightArrow), Char(SettingKey::kKeySteerUp, KeyCode::kUpArrow),
    Char(SettingKey::kKeySteerDown, KeyCode::kDownArrow),
    Char(SettingKey::kKeyRetry, 'r'), // restarts the same field at once, racing or paused
    // The share of the window's size the 3D scene is drawn at: 0 AUTO (holds the display's rate), 1 100 %,
    // 2 75 %, 3 50 %; the cockpit and the menus always at the full size.
    Int(SettingKey::kRenderScale, 0, 0, 3),
    Flag(SettingKey::kRacingLine, 1),    // graphics menu: beads along the par run's path ahead of the ship
    Flag(SettingKey::kSpeedEffects, 1),  // graphics menu: space dust streaking past and the engine hum
    String(SettingKey::kLanguage, ""),   // the texts' language: en, de, es or fr; empty for the desktop's
    String(SettingKey::kPlayerName, ""), // the name replays and the board show; empty for the login name
};

const int kSettingDefaultCount = int(sizeof kSettingDefaults / sizeof kSettingDefaults[0]);

const SettingDefault* FindSettingDefault(const char* key)
{
    if (!key)
        return nullptr;
    for (const SettingDefault& entry : kSettingDefaults)
        if (std::strcmp(entry.szKey, key) == 0)
            return &entry;
    return nullptr;
}
