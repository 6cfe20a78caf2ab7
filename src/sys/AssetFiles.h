// SPDX-License-Identifier: MIT
#pragma once

// Every file the asset generator writes into the data folder, by folder and
// name. The generator, the build's list of its outputs (read from this file
// by tools/assetgen/CMakeLists.txt: keep each {"Folder", "name"} pair on one
// line) and the game's loaders all take the names from here.
struct AssetFile {
    const char* szFolder;
    const char* szName;
};

namespace Asset {
inline constexpr AssetFile kRoidImage = {"Images", "roid-128.jpg"};
inline constexpr AssetFile kStarfieldImage = {"Images", "starfield-1024.jpg"};

inline constexpr AssetFile kFanfareSound = {"Sounds", "Fanfare.AIFF"};
inline constexpr AssetFile kControlsSound = {"Sounds", "Controls.AIFF"};
inline constexpr AssetFile kWhamSound = {"Sounds", "Wham.AIFF"};
inline constexpr AssetFile kAttentionSound = {"Sounds", "Attention.AIFF"};
inline constexpr AssetFile kRolloverSound = {"Sounds", "Rollover.AIFF"};
inline constexpr AssetFile kClickSound = {"Sounds", "Click.AIFF"};
inline constexpr AssetFile kWarningSound = {"Sounds", "Warning.AIFF"};
// Looped while racing, its pitch following the throttle.
inline constexpr AssetFile kEngineHumSound = {"Sounds", "EngineHum.AIFF"};
// Every effect above, for what goes through them all (the tests that load
// and measure each): a new effect goes here too.
inline constexpr AssetFile kEffects[] = {kFanfareSound,  kControlsSound, kWhamSound,    kAttentionSound,
                                         kRolloverSound, kClickSound,    kWarningSound, kEngineHumSound};

// In playing order.
inline constexpr int kMusicTrackCount = 4;
inline constexpr AssetFile kMusicTracks[kMusicTrackCount] = {
    {"Music", "Ignition.mp3"},
    {"Music", "DriftField.mp3"},
    {"Music", "Perihelion.mp3"},
    {"Music", "LastGate.mp3"},
};

inline constexpr AssetFile kIconLarge = {"Icons", "vortlane-256.png"};
inline constexpr AssetFile kIconSmall = {"Icons", "vortlane-48.png"};
} // namespace Asset
