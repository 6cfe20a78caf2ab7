// SPDX-License-Identifier: MIT
#include "audio/AudioOutput.h"

#include "audio/Mixer.h"

#include <atomic>

namespace {
// Opens the sound device on first demand and feeds it from a single mixer. The first OutputMixer
// call, which the queries below also make, settles the outcome for the whole process, so the
// opener has to be stored before it.
std::atomic<AudioDeviceOpener> s_popenDevice{nullptr};

void FillFromMixer(void* pcontext, int16_t* pframes, int frames)
{
    static_cast<Mixer*>(pcontext)->Fill(pframes, frames);
}
} // namespace

void SetAudioDeviceOpener(AudioDeviceOpener open) { s_popenDevice.store(open); }

Mixer* OutputMixer()
{
    // Never freed: the device's thread may ask for a period until the very end.
    static Mixer* const s_pmixer = [] {
        const AudioDeviceOpener open = s_popenDevice.load();
        if (open == nullptr)
            return static_cast<Mixer*>(nullptr);
        Mixer* pmixer = new Mixer;
        // The device gets the mixer as its context and hands it back to FillFromMixer for each
        // period.
        if (open(kMixerRate, FillFromMixer, pmixer))
            return pmixer;
        delete pmixer;
        return static_cast<Mixer*>(nullptr);
    }();
    return s_pmixer;
}

bool AudioOutputReady() { return OutputMixer() != nullptr; }

int AudioPlayingEffectCount()
{
    const Mixer* pmixer = OutputMixer();
    return pmixer ? pmixer->PlayingEffectCount() : 0;
}

int AudioMusicMixerLevel()
{
    const Mixer* pmixer = OutputMixer();
    return pmixer ? pmixer->MusicLevel() : 0;
}
