// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

class Mixer;

// How the mixer reaches a sound device, which this library knows nothing of:
// the opener (the platform's OpenAudioDevice) starts the device calling fill
// for each period of 16-bit stereo frames on its own thread, and says false
// when there is no device.
using AudioPeriodFill = void (*)(void* pcontext, int16_t* pframes, int frames);
using AudioDeviceOpener = bool (*)(int rate, AudioPeriodFill fill, void* pcontext);
// Installed before the first sound (Game::Init does); the device opens at
// that first sound. With none installed the game plays silently.
void SetAudioDeviceOpener(AudioDeviceOpener open);

// The process's one mixer, playing on the audio device, which opens at the
// first call; null without a device (the game then runs silently).
Mixer* OutputMixer();
bool AudioOutputReady();

// Diagnostics for tests: how many effects are playing, and the music's
// level on the mixer's scale 0..Mixer::kMaxLevel. Both 0 without a device.
int AudioPlayingEffectCount();
int AudioMusicMixerLevel();
