// SPDX-License-Identifier: MIT
#pragma once

// The effects the world plays as it flies. The game gives them their sound;
// a world that only flies (a replay check, the par pilot) plays nothing, so
// the simulation needs no audio device and links no SDL.
enum class WorldSound {
    kWham,      // a refused step
    kAttention, // the next gate is active
    kWarning,   // a contact came into sight ahead
};
inline constexpr int kWorldSoundCount = 3;

typedef void (*WorldSoundPlayer)(void* pcontext, WorldSound sound);
// Null: the world is silent again.
void SetWorldSoundPlayer(WorldSoundPlayer play, void* pcontext);
void PlayWorldSound(WorldSound sound);
