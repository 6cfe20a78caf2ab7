// SPDX-License-Identifier: MIT
// Cost of rebuilding a cockpit read-out (layout, software canvas, upload,
// draw) against drawing it unchanged. Goal: a rebuild <= 0.3 ms; an
// unchanged frame makes no texture.
//
// BM_RebuildReadout times what the rebuild itself costs the frame: the CPU
// work and the upload, with the GL pipeline idle before it and no glFinish
// of its own (a frame finishes once, at the swap, whatever it drew; on a
// loaded machine a glFinish alone measures half a millisecond).
// BM_RebuildReadoutFinished keeps the old wall figure, glFinish included.
#include "text/Overlay.h"
#include "text/StringTexture.h"
#include "gfx/TextCanvas.h"
#include "support/OffscreenGL.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

OffscreenGL& Context()
{
    static OffscreenGL gl(kWidth, kHeight);
    return gl;
}

bool Ready(benchmark::State& state)
{
    if (!Context().IsValid()) {
        state.SkipWithError("no GL context (set DISPLAY or SDL_VIDEODRIVER=offscreen)");
        return false;
    }
    glViewport(0, 0, kWidth, kHeight);
    return true;
}

// The cockpit's clock read-out, drawn once.
struct ClockReadout : Overlay {
    ClockReadout()
        : Overlay(kWidth * 5 / 9, kHeight * 9 / 10, 20, "Courier")
    {
        SetBgColor(0.3f, 0.3f, 0.3f, 0.2f);
        Render(kWidth, kHeight);
        glFinish();
    }
};

void CountTextures(benchmark::State& state, Overlay& clock)
{
    state.counters["textures_per_frame"] = double(clock.GetTexture()->texturesMade() - 1) / double(state.iterations());
}

void BM_RebuildReadout(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ClockReadout clock;
    for (auto _ : state) {
        glFinish(); // the previous rebuild's drawing is not this one's cost
        const auto start = std::chrono::steady_clock::now();
        clock.SetString("12:34 ");
        clock.Render(kWidth, kHeight);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    CountTextures(state, clock);
}
BENCHMARK(BM_RebuildReadout)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RebuildReadoutFinished(benchmark::State& state)
{
    if (!Ready(state))
        return;
    ClockReadout clock;
    for (auto _ : state) {
        clock.SetString("12:34 ");
        clock.Render(kWidth, kHeight);
        glFinish();
    }
    CountTextures(state, clock);
}
BENCHMARK(BM_RebuildReadoutFinished)->Unit(benchmark::kMicrosecond);

void BM_UnchangedReadout(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Overlay clock(kWidth * 5 / 9, kHeight * 9 / 10, 20, "Courier");
    clock.SetStringTimer(754);
    clock.Render(kWidth, kHeight);
    glFinish();
    const unsigned before = clock.GetTexture()->texturesMade();
    for (auto _ : state) {
        clock.Render(kWidth, kHeight);
        glFinish();
    }
    state.counters["textures_per_frame"] =
        double(clock.GetTexture()->texturesMade() - before) / double(state.iterations());
}
BENCHMARK(BM_UnchangedReadout)->Unit(benchmark::kMicrosecond);

// The software half of a rebuild alone: layout and canvas, no GL.
void BM_ComposeReadoutCanvas(benchmark::State& state)
{
    StyledText text{"12:34 ", TextAttributes{"Courier", 20}};
    const FloatSize size = MeasureStyledText(text);
    std::vector<unsigned char> rgba;
    const CanvasColors colors{RGBAColor{0.8f, 0.8f, 1, 1}, RGBAColor{0.3f, 0.3f, 0.3f, 0.2f},
                              RGBAColor{0.8f, 0.8f, 1, 1}};
    for (auto _ : state) {
        ComposeTextCanvas(text, colors, FloatSize{4, 2}, int(size.width) + 8, int(size.height) + 4, &rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
}
BENCHMARK(BM_ComposeReadoutCanvas)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
