// SPDX-License-Identifier: MIT
#include "platform/AudioDevice.h"

#include "platform/DataFile.h"
#include "platform/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
const int kSampleRate = 44100;
const int kChunkFrames = 1024;
// Effects play on their own channel each; eight were too few with the
// world's, the game's and the menus' effects at once.
const int kMixChannels = 16;
static_assert(kAudioMixerMaxLevel == MIX_MAX_VOLUME, "the mixer scale the tests read");
} // namespace

bool AudioDeviceReady()
{
    static int s_state = 0; // 0 untried, 1 open, -1 none
    if (s_state != 0)
        return s_state > 0;
    s_state = -1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine("Audio: no audio device (%s); playing silently", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        LogLine("Audio: no audio device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Without the MP3 decoder the effects still play; the tracks then fail
    // to load one by one and say so.
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kMixChannels);
    s_state = 1;
    return true;
}

int AudioPlayingEffectCount() { return AudioDeviceReady() ? Mix_Playing(-1) : 0; }

int AudioMusicMixerLevel() { return AudioDeviceReady() ? Mix_VolumeMusic(-1) : 0; }

SDL_RWops* OpenAudioFile(const std::string& path, size_t maxBytes, const char* kind)
{
    std::string why;
    std::FILE* file = OpenDataFile(path, maxBytes, &why);
    if (!file) {
        LogLine("Audio: cannot load %s %s (%s)", kind, path.c_str(), why.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        LogLine("Audio: cannot load %s %s (%s)", kind, path.c_str(), SDL_GetError());
        std::fclose(file);
    }
    return rw;
}
