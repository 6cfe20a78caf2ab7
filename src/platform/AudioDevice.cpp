// SPDX-License-Identifier: MIT
#include "platform/AudioDevice.h"

#include "sys/Log.h"

#include <SDL.h>

namespace {

// Opens SDL's audio output and has one fill function supply its samples. OpenAudioDevice stores
// that function and its context in s_filler before playback starts, and FillPeriod, run by SDL on
// its audio thread, reads them from there.
const int kPeriodFrames = 1024;
const int kChannels = 2;

struct Filler {
    AudioFillFunction fill = nullptr;
    void* pcontext = nullptr;
};
Filler s_filler;

void FillPeriod(void*, Uint8* pb, int cb)
{
    // cb counts bytes and a stereo frame takes 4, so a period of 4096 bytes is passed on as 1024
    // frames.
    s_filler.fill(s_filler.pcontext, reinterpret_cast<int16_t*>(pb), cb / int(kChannels * sizeof(int16_t)));
}

} // namespace

bool OpenAudioDevice(int rate, AudioFillFunction fill, void* pcontext)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine("Audio: no audio device (%s); playing silently", SDL_GetError());
        return false;
    }
    s_filler = Filler{fill, pcontext};
    SDL_AudioSpec want = {};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kPeriodFrames;
    want.callback = FillPeriod;
    // SDL converts to whatever the device really takes.
    const SDL_AudioDeviceID idDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (idDevice == 0) {
        LogLine("Audio: no audio device (%s); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts only with this.
    SDL_PauseAudioDevice(idDevice, 0);
    return true;
}
