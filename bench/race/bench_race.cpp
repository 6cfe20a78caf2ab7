// SPDX-License-Identifier: MIT
// Time attack costs. Goals: recording adds <= 1 us of CPU per tick; a
// 3-minute race verifies headless in <= 2 s; the ghost adds <= 0.2 ms to a
// 1280x720 frame.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "core/Game.h"
#include "pilot/ReplayDriver.h"
#include "math/Constants.h"
#include "sys/Resources.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"
#include "world/Universe.h"

namespace {

// A recorder's tick with the inputs of a player steering by pointer: the
// turn changes every few ticks, the throttle now and then.
void BM_RecordTick(benchmark::State& state)
{
    const uint64_t kTicksBeforeRestart = Replay::kMaxRaceUs / 16674 / 2;
    ReplayRecorder recorder;
    recorder.Begin(1, FieldSettings(), false);
    uint64_t i = 0;
    for (auto _ : state) {
        const float turn = float((i / 3) % 64) / 64.0f;
        recorder.Tick(16667 + (i & 7), turn, -turn, float((i / 600) % 6) * 0.2f, false);
        ++i;
        // Begun again well before the hour of race time a recording holds:
        // past it every tick is refused at once, which measured 0.45 ns
        // where recording costs tens.
        if (recorder.Recording().cTicks >= kTicksBeforeRestart || !recorder.IsUsable())
            recorder.Begin(1, FieldSettings(), false);
    }
    state.SetLabel("goal <= 1 us per tick");
}
BENCHMARK(BM_RecordTick);

// A 3-minute race at the given frame rate: full throttle into the default
// field, the pointer sweeping slowly round so the ship weaves and meets
// asteroids. The throttle is reopened after every refused step.
Replay ThreeMinuteRace(int ticksPerSecond)
{
    Replay replay;
    replay.build = RaceBuildVersion();
    replay.seed = 0x00BE0C40u;
    replay.settings = FieldSettingsFromStore();
    const int cTicks = 180 * ticksPerSecond;
    for (int i = 0; i < cTicks; ++i) {
        ReplayTick tick;
        tick.dtUs = uint32_t(1000000 / ticksPerSecond);
        const double t = double(i) / ticksPerSecond;
        tick.turnX = float(std::lround(20.0 * 0.3 * std::sin(t * 0.4))) / 20.0f;
        tick.turnY = float(std::lround(20.0 * 0.3 * std::cos(t * 0.25))) / 20.0f;
        tick.throttle = 1.0f;
        replay.AddTick(tick);
    }
    return replay;
}

void BM_VerifyThreeMinuteRace(benchmark::State& state)
{
    const Replay replay = ThreeMinuteRace(int(state.range(0)));
    for (auto _ : state) {
        // As --verify and --race fly it: its own settings, its ghost sampled.
        ReplayFlight flight;
        FlyReplay(replay, &flight);
        benchmark::DoNotOptimize(flight.result);
    }
    state.SetLabel("goal <= 2 s per race");
}
BENCHMARK(BM_VerifyThreeMinuteRace)->Arg(60)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

OffscreenGL* g_pgl = nullptr;

// A cleared 1280x720 frame with (1) and without (0) the ghost marker, the
// pipeline drained each time: the difference is what the ghost adds.
void BM_FrameWithGhost(benchmark::State& state)
{
    glViewport(0, 0, 1280, 720);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, 1280.0 / 720.0, kNearClipDistance, kFarClipDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const TQ3Vector3D pos = {0.0f, 0.0f, -3.0f};
    float degrees = 0.0f;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (state.range(0) != 0)
            DrawGhost(pos, degrees += 1.0f);
        glFinish();
    }
    state.SetLabel(state.range(0) != 0 ? "with the ghost" : "without (goal: the ghost adds <= 0.2 ms)");
}
BENCHMARK(BM_FrameWithGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    // The default field, whatever the player has chosen.
    PrivateSettingsStore store;
    g_pgl = new OffscreenGL(1280, 720);
    if (g_pgl->IsValid())
        GameSetFixedGLState();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g_pgl;
    return 0;
}
