// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

class Mp3Stream;

// The device is opened on first use by the sound and music players. Without
// an audio device (a headless box, a broken sound server) the game runs
// silently: one log line says why and every later call answers false.
bool AudioDeviceReady();

// What the mixer adds up and the device plays: 16-bit stereo frames.
const int kAudioRate = 44100;
const int kAudioChannels = 2;
// Effects play on a voice each; eight were too few with the world's, the
// game's and the menus' effects at once.
const int kAudioVoices = 16;

// Diagnostics for tests: how many effects are playing, and the music's
// level on the mixer's scale 0..kAudioMixerMaxLevel. Both 0 without a device.
const int kAudioMixerMaxLevel = 128;
int AudioPlayingEffectCount();
int AudioMusicMixerLevel();

// An effect decoded into the device's format, owned by its player.
using AudioClip = std::vector<int16_t>;

// Starts a clip on a free voice from its start: the voice, or -1 when every
// voice is busy (the effect is then dropped, as a busy mixer would).
int AudioStartClip(const AudioClip* pclip);
// Whether that voice still plays that clip: it may have finished and been
// taken by another since.
bool AudioIsClipPlaying(int voice, const AudioClip* pclip);
void AudioStopClip(int voice, const AudioClip* pclip);
// Starts a clip that plays round and round, at rate times its own speed
// (kept within 0.25 and 4) and a level of the mixer's scale, until stopped
// with AudioStopClip: the voice, or -1 when every voice is busy.
int AudioStartLoop(const AudioClip* pclip, float rate, int level);
// A new rate and level for the loop that voice plays, when it plays that clip.
void AudioSetLoop(int voice, const AudioClip* pclip, float rate, int level);
// Silences every voice that plays the clip, before its owner frees it.
void AudioForgetClip(const AudioClip* pclip);

// The one music stream, looped, at a level of the mixer's scale; starting
// one replaces any other. The stream's owner stops it before freeing it.
void AudioStartMusic(Mp3Stream* pstream, int level);
void AudioStopMusic(const Mp3Stream* pstream);
void AudioSetMusicLevel(int level);
// Whether the stream is the one the mixer plays and it can still be decoded.
bool AudioIsMusicPlaying(const Mp3Stream* pstream);
