// SPDX-License-Identifier: MIT
// What F12 costs the frame: the read of the back buffer on the main thread
// (BM_ShotStall, all the frame waits for) against the whole save, encoding
// and writing included, that the worker does meanwhile (BM_ShotSaved).
// Goal: the stall is the read alone, a few tens of milliseconds at 1080p and
// 4K on llvmpipe, where the old in-place save stalled 0.5 s and 1.6 s.
#include "platform/Screenshot.h"
#include "sys/UserDirs.h"
#include "support/OffscreenGL.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

bool Draw(benchmark::State& state, OffscreenGL& gl, int width, int height)
{
    if (!gl.IsValid()) {
        state.SkipWithError("no GL context (set DISPLAY or SDL_VIDEODRIVER=offscreen)");
        return false;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.1f, 0.2f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    return true;
}

void BM_ShotStall(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    OffscreenGL gl(width, height);
    if (!Draw(state, gl, width, height))
        return;
    for (auto _ : state) {
        ScreenshotPixels shot;
        benchmark::DoNotOptimize(ReadScreenshotPixels(width, height, &shot));
    }
    state.counters["goal_ms"] = width > 1920 ? 100.0 : 50.0;
}

void BM_ShotSaved(benchmark::State& state)
{
    const int width = int(state.range(0)), height = int(state.range(1));
    OffscreenGL gl(width, height);
    if (!Draw(state, gl, width, height))
        return;
    for (auto _ : state) {
        SaveScreenshot(width, height);
        WaitForScreenshots();
        state.PauseTiming();
        std::filesystem::remove_all(PicturesDir()); // the benchmark run's own folder
        state.ResumeTiming();
    }
    FinishScreenshots();
}

} // namespace

BENCHMARK(BM_ShotStall)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShotSaved)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
