// SPDX-License-Identifier: MIT
#pragma once

// The name of every setting, as stored in the player's settings file. Use these
// instead of string literals so that a misspelt key fails to compile rather
// than reading a default forever. Keys starting with "_" are tuning values no
// menu offers; SettingsTable.cpp gives each one's default and meaning.
namespace SettingKey {
inline constexpr char kFullscreen[] = "Fullscreen";
inline constexpr char kShowFPS[] = "_ShowFPS";
inline constexpr char kFPSFontSize[] = "_FPSFontSize";
inline constexpr char kFPSFontName[] = "_FPSFontName";
inline constexpr char kFogStart[] = "FogStart";
inline constexpr char kFogEndLow[] = "FogEndLow";
inline constexpr char kFogEndHigh[] = "FogEndHigh";
inline constexpr char kLODDistMedium[] = "LODDistMedium";
inline constexpr char kLODDistFar[] = "LODDistFar";
inline constexpr char kAsteroidsDensityEdge[] = "_AsteroidsDensityEdge";
inline constexpr char kAsteroidsDensityCenter[] = "_AsteroidsDensityCenter";
inline constexpr char kAsteroidsSmoothness[] = "_AsteroidsSmoothness";
inline constexpr char kAsteroidsMinR[] = "_AsteroidsMinR";
inline constexpr char kAsteroidsMaxR[] = "_AsteroidsMaxR";
inline constexpr char kPlayerRotationsPerSecond[] = "_PlayerRotationsPerSecond";
inline constexpr char kPlayerMaxSpeed[] = "_PlayerMaxSpeed";
inline constexpr char kPlayerMinSpeed[] = "_PlayerMinSpeed";
inline constexpr char kPlayerMaxAccel[] = "_PlayerMaxAccel";
inline constexpr char kCockpitTimerFontSize[] = "_CockpitTimerFontSize";
inline constexpr char kCockpitTimerFontName[] = "_CockpitTimerFontName";
inline constexpr char kCockpitWayptFontSize[] = "_CockpitWayptFontSize";
inline constexpr char kMouseSensitivity[] = "MouseSensitivity";
inline constexpr char kMouseDeadCenterPct[] = "MouseDeadCenterPct";
inline constexpr char kKeyDefaultThrustUp[] = "KeyDefaultThrustUp";
inline constexpr char kKeyDefaultThrustDown[] = "KeyDefaultThrustDown";
inline constexpr char kKeyDefaultPause[] = "KeyDefaultPause";
inline constexpr char kMouseInvert[] = "MouseInvert";
inline constexpr char kSoundVolume[] = "SoundVolume";
inline constexpr char kMusicVolume[] = "MusicVolume";
inline constexpr char kMusicLastTrackIndex[] = "MusicLastTrackIndex";
inline constexpr char kRaceTimes[] = "RaceTimes";
inline constexpr char kGhost[] = "Ghost";
inline constexpr char kPauseOnFocusLoss[] = "PauseOnFocusLoss";
inline constexpr char kShipLight[] = "ShipLight";
inline constexpr char kKeyThrustByPosition[] = "KeyThrustByPosition";
inline constexpr char kGateMarker[] = "GateMarker";
inline constexpr char kDangerWarning[] = "DangerWarning";
inline constexpr char kSplitColours[] = "SplitColours";
inline constexpr char kKeySteerLeft[] = "KeySteerLeft";
inline constexpr char kKeySteerRight[] = "KeySteerRight";
inline constexpr char kKeySteerUp[] = "KeySteerUp";
inline constexpr char kKeySteerDown[] = "KeySteerDown";
inline constexpr char kKeyRetry[] = "KeyRetry";
inline constexpr char kRenderScale[] = "RenderScale";
inline constexpr char kRacingLine[] = "RacingLine";
inline constexpr char kSpeedEffects[] = "SpeedEffects";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kPlayerName[] = "PlayerName";
} // namespace SettingKey

// What the "Ghost" setting's values choose.
enum GhostChoice { kGhostOff = 0, kGhostBest = 1, kGhostPar = 2 };
