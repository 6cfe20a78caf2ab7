// SPDX-License-Identifier: MIT
// The world's simulation costs: collision foresight for an ordinary frame
// and for a frame of an hour, and building a world with the default field.
// Goals: <= 2 us per ordinary foresight, an hour's step within a few ms,
// construction <= 30 ms without the image decoding (shown apart).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/ImageTexture.h"
#include "math/qmath.h"
#include "math/util.h"
#include "support/OffscreenGL.h"
#include "sys/Resources.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Universe.h"

namespace {

Universe* g_pworld = nullptr; // default field, fixed seed

struct Step {
    TQ3Vector3D from, to;
};

// Steps of speed 4 over 1/60 s in random directions from random points
// deep in the field (depth 40 to 100).
std::vector<Step> TypicalSteps()
{
    std::vector<Step> steps;
    FieldRandom random(7);
    for (int i = 0; i < 1024; ++i) {
        TQ3Vector3D from = {40 + 60 * Rand(random), 40 + 60 * Rand(random), 40 + 60 * Rand(random)};
        TQ3Vector3D dir = {Rand(random) - 0.5f, Rand(random) - 0.5f, Rand(random) - 0.5f};
        Vector3D_Normalize(&dir, &dir);
        TQ3Vector3D delta, to;
        Vector3D_Scale(&dir, 4.0f / 60.0f, &delta);
        Vector3D_Add(&from, &delta, &to);
        steps.push_back({from, to});
    }
    return steps;
}

void BM_WillPathCollide_TypicalStep(benchmark::State& state)
{
    const std::vector<Step> steps = TypicalSteps();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Step& s = steps[i++ & 1023];
        TQ3Vector3D hit;
        float fraction;
        hits += g_pworld->WillPathCollide(s.from, s.to, 0.1f, &hit, &fraction);
    }
    state.counters["hit_share"] = (double)hits / (double)state.iterations();
}
BENCHMARK(BM_WillPathCollide_TypicalStep);

// An hour at top speed (14,400 units). In the default field a straight
// line along a row of sites meets an asteroid soon (a line between the rows
// can slip past them all); the empty-line case (one far asteroid, so every
// piece is searched) is the bound.
void BM_WillPathCollide_HourStep(benchmark::State& state)
{
    const bool fClearLine = state.range(0) != 0;
    std::unique_ptr<Universe> pclear;
    Universe* pworld = g_pworld;
    if (fClearLine) {
        pclear = std::make_unique<Universe>();
        pclear->ClearField();
        auto proid = std::make_unique<Roid>(pclear.get());
        proid->SetSize(0.6f);
        pclear->SetFieldSlot(15, 15, 15, 7, std::move(proid));
        pworld = pclear.get();
    }
    const TQ3Vector3D from = fClearLine ? TQ3Vector3D{0.5f, 20.3f, 20.7f} : TQ3Vector3D{20.5f, 20.0f, 20.0f};
    const TQ3Vector3D to = {from.x + 14400.0f, from.y, from.z};
    int hits = 0;
    for (auto _ : state) {
        TQ3Vector3D hit;
        float fraction;
        hits += pworld->WillPathCollide(from, to, 0.1f, &hit, &fraction);
    }
    TQ3Vector3D hit = {0, 0, 0};
    float fraction;
    pworld->WillPathCollide(from, to, 0.1f, &hit, &fraction);
    state.counters["hit_x"] = hit.x;
    state.SetLabel(fClearLine ? "clear line, all 14400 pieces" : "default field");
    state.counters["hit"] = hits > 0;
    if (!fClearLine && hits == 0)
        state.SkipWithError("the line through the default field met no asteroid");
}
BENCHMARK(BM_WillPathCollide_HourStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UniverseConstruction(benchmark::State& state)
{
    for (auto _ : state) {
        Universe world(11u);
        benchmark::DoNotOptimize(world.CountRoids());
        glFinish();
    }
}
BENCHMARK(BM_UniverseConstruction)->Unit(benchmark::kMillisecond);

// The image decoding inside construction: the two textures it loads.
void BM_ImageDecoding(benchmark::State& state)
{
    for (auto _ : state) {
        GLuint textures[2] = {0, 0};
        LoadImageTexture(&textures[0], "starfield-1024.jpg");
        LoadImageTexture(&textures[1], "roid-128.jpg");
        glFinish();
        glDeleteTextures(2, textures);
    }
}
BENCHMARK(BM_ImageDecoding)->Unit(benchmark::kMillisecond);

// The field alone: 32,768 draws and about 8,400 asteroids.
void BM_FillField(benchmark::State& state)
{
    const float edge = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityEdge);
    const float center = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter);
    Universe world;
    for (auto _ : state)
        world.FillField(edge, center);
}
BENCHMARK(BM_FillField)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("VORTLANE_DATA_DIR") == nullptr)
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    GameSettings::Initialize();
    OffscreenGL gl(64, 64);
    if (!gl.IsValid()) {
        std::fprintf(stderr, "bench_worldsim: no GL context\n");
        return 1;
    }
    g_pworld = new Universe(3u);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_pworld;
    return 0;
}
