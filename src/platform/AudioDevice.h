// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// The mixer is opened on first use by the sound and music adapters. Without
// an audio device (a headless box, a broken sound server) the game runs
// silently: one log line says why and every later call answers false.
bool AudioDeviceReady();

// Diagnostics for tests: how many effects are playing, and the music
// stream's level on the mixer's scale 0..kAudioMixerMaxLevel. Both 0
// without a device.
const int kAudioMixerMaxLevel = 128;
int AudioPlayingEffectCount();
int AudioMusicMixerLevel();

// A sound or music file opened for the mixer, which decodes effects whole
// into memory: refused with one log line ("Audio: cannot load <kind> ...")
// when it is no regular file or larger than maxBytes.
struct SDL_RWops;
SDL_RWops* OpenAudioFile(const std::string& path, size_t maxBytes, const char* kind);
