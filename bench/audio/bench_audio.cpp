// SPDX-License-Identifier: MIT
// What the audio costs where it must not wait: one device period mixed with
// every voice busy and the music playing (BM_MixPeriod, a few microseconds
// against the 23 ms a period lasts), and what a large effect costs its first
// play when it was made before the race (BM_LargeEffectFirstPlay, the wait
// left after 100 ms of race set-up) against decoding it there and then
// (BM_LargeEffectDecode: an 8-bit 16 MB effect at 384 kHz took 38 ms at its
// first play).
#include "audio/AudioOutput.h"
#include "audio/EffectDecoder.h"
#include "audio/EffectPlayer.h"
#include "audio/FrameRing.h"
#include "audio/Mixer.h"
#include "platform/AudioDevice.h"
#include "sys/DataFile.h"
#include "support/AiffBytes.h"
#include "support/TestFiles.h"
#include "support/TestFolders.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

void BM_MixPeriod(benchmark::State& state)
{
    Mixer mixer;
    const AudioClip clip(size_t(kMixerRate) * kMixerChannels, 1000);
    for (int i = 0; i < Mixer::kVoices; ++i)
        mixer.StartClip(&clip, true);
    FrameRing ring(4096);
    const std::vector<int16_t> music(1024 * kMixerChannels, 500);
    mixer.StartMusic(&ring, 64);
    std::vector<int16_t> out(1024 * kMixerChannels);
    for (auto _ : state) {
        ring.Write(music.data(), 1024);
        mixer.Fill(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixPeriod)->Unit(benchmark::kMicrosecond);

// The largest effect the game reads: 16 MB of 8-bit mono at 384 kHz.
std::string LargeEffect()
{
    aiff::Layout layout;
    layout.bits = 8;
    layout.rate = 384000;
    std::vector<int32_t> samples(kMaxSoundFileBytes - 64);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int32_t(i % 200) - 100;
    return aiff::Bytes(layout, samples);
}

void BM_LargeEffectDecode(benchmark::State& state)
{
    const std::string bytes = LargeEffect();
    for (auto _ : state) {
        PcmSamples pcm;
        AudioClip clip;
        std::string why;
        if (!ReadEffectSamples(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &pcm, &why) ||
            !ConvertForMixer(pcm, &clip, &why))
            state.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(clip.data());
    }
}
BENCHMARK(BM_LargeEffectDecode)->Unit(benchmark::kMillisecond);

void BM_LargeEffectFirstPlay(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetAudioDeviceOpener(OpenAudioDevice);
    PrivateDataFolder data{"Sounds"};
    if (!WriteBytes(data.File("Sounds", "Large.AIFF"), LargeEffect()) || !AudioOutputReady()) {
        state.SkipWithError("cannot write the effect or open the dummy device");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        EffectPlayer player("Large.AIFF");
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the rest of the race's set-up
        state.ResumeTiming();
        player.Play();
        state.PauseTiming();
        if (!player.IsPlaying())
            state.SkipWithError("the effect does not play");
        player.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeEffectFirstPlay)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
