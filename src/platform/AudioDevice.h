// SPDX-License-Identifier: MIT
#pragma once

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
