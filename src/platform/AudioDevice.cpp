// SPDX-License-Identifier: MIT
#include "platform/AudioDevice.h"

#include "sys/Log.h"
#include "platform/Mp3Stream.h"

#include <SDL.h>

#include <algorithm>

namespace {

const int kPeriodFrames = 1024;

struct Voice {
    const AudioClip* pclip = nullptr; // null when free
    size_t next = 0;                  // the next sample to play
};

// Everything the audio thread reads: changed only with the device locked.
struct Mixer {
    Voice aVoices[kAudioVoices];
    Mp3Stream* pmusic = nullptr;
    int musicLevel = kAudioMixerMaxLevel;
};

Mixer s_mixer;
SDL_AudioDeviceID s_idDevice = 0;

// The device's thread asks for each period here.
void MixPeriod(void*, Uint8* pb, int cb)
{
    int16_t* pout = reinterpret_cast<int16_t*>(pb);
    int frames = cb / int(kAudioChannels * sizeof(int16_t));
    int16_t music[kPeriodFrames * kAudioChannels];
    int32_t sum[kPeriodFrames * kAudioChannels];
    while (frames > 0) {
        const int framesNow = std::min(frames, kPeriodFrames);
        const int samplesNow = framesNow * kAudioChannels;
        std::fill(sum, sum + samplesNow, 0);
        if (s_mixer.pmusic && !s_mixer.pmusic->IsDone()) {
            const size_t framesRead = s_mixer.pmusic->ReadLooping(music, size_t(framesNow));
            for (size_t i = 0; i < framesRead * kAudioChannels; ++i)
                sum[i] = music[i] * s_mixer.musicLevel / kAudioMixerMaxLevel;
        }
        for (Voice& voice : s_mixer.aVoices) {
            if (!voice.pclip)
                continue;
            const size_t count = std::min(voice.pclip->size() - voice.next, size_t(samplesNow));
            const int16_t* psample = voice.pclip->data() + voice.next;
            for (size_t i = 0; i < count; ++i)
                sum[i] += psample[i];
            voice.next += count;
            if (voice.next >= voice.pclip->size())
                voice.pclip = nullptr;
        }
        for (int i = 0; i < samplesNow; ++i)
            pout[i] = int16_t(std::clamp(sum[i], int32_t(INT16_MIN), int32_t(INT16_MAX)));
        pout += samplesNow;
        frames -= framesNow;
    }
}

// The mixer's state changes with the audio thread held off.
class DeviceLock {
public:
    DeviceLock() { SDL_LockAudioDevice(s_idDevice); }
    ~DeviceLock() { SDL_UnlockAudioDevice(s_idDevice); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;
};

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
    SDL_AudioSpec want = {};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = kPeriodFrames;
    want.callback = MixPeriod;
    // SDL converts to whatever the device really takes.
    s_idDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (s_idDevice == 0) {
        LogLine("Audio: no audio device (%s); playing silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(s_idDevice, 0);
    s_state = 1;
    return true;
}

int AudioPlayingEffectCount()
{
    if (!AudioDeviceReady())
        return 0;
    DeviceLock lock;
    return int(std::count_if(std::begin(s_mixer.aVoices), std::end(s_mixer.aVoices),
                             [](const Voice& voice) { return voice.pclip != nullptr; }));
}

int AudioMusicMixerLevel()
{
    if (!AudioDeviceReady())
        return 0;
    DeviceLock lock;
    return s_mixer.musicLevel;
}

int AudioStartClip(const AudioClip* pclip)
{
    if (!AudioDeviceReady() || !pclip || pclip->empty())
        return -1;
    DeviceLock lock;
    for (int i = 0; i < kAudioVoices; ++i) {
        if (!s_mixer.aVoices[i].pclip) {
            s_mixer.aVoices[i] = Voice{pclip, 0};
            return i;
        }
    }
    return -1;
}

bool AudioIsClipPlaying(int voice, const AudioClip* pclip)
{
    if (voice < 0 || voice >= kAudioVoices || !pclip || !AudioDeviceReady())
        return false;
    DeviceLock lock;
    return s_mixer.aVoices[voice].pclip == pclip;
}

void AudioStopClip(int voice, const AudioClip* pclip)
{
    if (voice < 0 || voice >= kAudioVoices || !pclip || !AudioDeviceReady())
        return;
    DeviceLock lock;
    if (s_mixer.aVoices[voice].pclip == pclip)
        s_mixer.aVoices[voice].pclip = nullptr;
}

void AudioForgetClip(const AudioClip* pclip)
{
    if (!pclip || !AudioDeviceReady())
        return;
    DeviceLock lock;
    for (Voice& voice : s_mixer.aVoices)
        if (voice.pclip == pclip)
            voice.pclip = nullptr;
}

void AudioStartMusic(Mp3Stream* pstream, int level)
{
    if (!AudioDeviceReady())
        return;
    DeviceLock lock;
    s_mixer.pmusic = pstream;
    s_mixer.musicLevel = std::clamp(level, 0, kAudioMixerMaxLevel);
}

void AudioStopMusic(const Mp3Stream* pstream)
{
    if (!pstream || !AudioDeviceReady())
        return;
    DeviceLock lock;
    if (s_mixer.pmusic == pstream)
        s_mixer.pmusic = nullptr;
}

void AudioSetMusicLevel(int level)
{
    if (!AudioDeviceReady())
        return;
    DeviceLock lock;
    s_mixer.musicLevel = std::clamp(level, 0, kAudioMixerMaxLevel);
}

bool AudioIsMusicPlaying(const Mp3Stream* pstream)
{
    if (!pstream || !AudioDeviceReady())
        return false;
    DeviceLock lock;
    return s_mixer.pmusic == pstream && !pstream->IsDone();
}
