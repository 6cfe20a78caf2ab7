// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Asks for each period of 16-bit stereo frames, on the device's own thread.
using AudioFillFunction = void (*)(void* pcontext, int16_t* pframes, int frames);

// Opens the audio device for 16-bit stereo at the rate given and starts it
// calling fill. The audio library's device opener (Game::Init installs it
// there), so the mixer's Fill runs on SDL's thread without the audio library
// linking SDL. Once per process; without an audio device (a headless box, a
// broken sound server) one log line says why and the answer is false.
bool OpenAudioDevice(int rate, AudioFillFunction fill, void* pcontext);
