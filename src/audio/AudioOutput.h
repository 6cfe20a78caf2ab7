// SPDX-License-Identifier: MIT
#pragma once

class Mixer;

// The process's one mixer, playing on the audio device, which opens at the
// first call; null without a device (the game then runs silently).
Mixer* OutputMixer();
bool AudioOutputReady();

// Diagnostics for tests: how many effects are playing, and the music's
// level on the mixer's scale 0..Mixer::kMaxLevel. Both 0 without a device.
int AudioPlayingEffectCount();
int AudioMusicMixerLevel();
