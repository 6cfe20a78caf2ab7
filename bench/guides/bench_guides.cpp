// SPDX-License-Identifier: MIT
// The race guides' costs. Goals: the danger warning's foresight <= 20 us per
// tick deep in the default field; the gate marker, the warning's edge and
// the ghost together add <= 0.3 ms to a 1280x720 frame.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Game.h"
#include "math/Constants.h"
#include "math/util.h"
#include "sys/Resources.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"
#include "world/Camera.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/Universe.h"

namespace {

// Ships at top speed from random points deep in the field (depth 40 to 100)
// with random headings: the foresight looks 6 units ahead each time.
void BM_DangerForesight(benchmark::State& state)
{
    Universe world(11);
    FieldRandom random(11);
    Camera& ship = *world.GetCamera();
    struct Start {
        TQ3Vector3D pos, target;
    };
    std::vector<Start> starts;
    for (int i = 0; i < 256; ++i) {
        const TQ3Vector3D pos = {40 + 60 * Rand(random), 40 + 60 * Rand(random), 40 + 60 * Rand(random)};
        starts.push_back(
            {pos, {pos.x + Rand(random) - 0.5f, pos.y + Rand(random) - 0.5f, pos.z + Rand(random) - 0.5f}});
    }
    ship.SetVelocity(4.0f);
    size_t i = 0;
    int contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Start& s = starts[i++ & 255];
        ship.SetPos(s.pos);
        ship.m_ptLookAt = {s.pos.x, s.pos.y, s.pos.z - 1.0f};
        ship.TurnToFace(s.target.x, s.target.y, s.target.z);
        state.ResumeTiming();
        contacts += DangerWarning::ForeseeContact(world, ship) >= 0.0f;
    }
    state.counters["contact_share"] = double(contacts) / double(state.iterations());
    state.SetLabel("goal <= 20 us per tick");
}
BENCHMARK(BM_DangerForesight)->Unit(benchmark::kMicrosecond);

OffscreenGL* g_pgl = nullptr;

// The guides' cost on a 1280x720 frame: the gate marker with its distance,
// the warning's amber edge at its strongest and the ghost close ahead, each
// in the state the game draws it in. Every iteration times a frame without
// the guides and one with them back to back, the pipeline drained after
// each, so the machine's drift falls on both alike; the benchmark's time is
// the frame with them, "added_us" the median of the differences, so a frame
// the scheduler delayed (the machine is shared) weighs no more than any
// other. Both frames draw a small solid shape first, as every game frame
// draws its scene: the software renderer pays about 0.1 ms for a frame's
// first drawing, whatever it is, and in a game the guides never pay it.
void BM_FrameWithGuides(benchmark::State& state)
{
    const int w = 1280, h = 720;
    Universe world;
    world.ClearField();
    Camera& ship = *world.GetCamera();
    // A rock at the nose, so the warning stands at full strength.
    auto proid = std::make_unique<Roid>(&world);
    proid->SetSize(0.6f);
    world.SetFieldSlot(5, 5, 5, Universe::CoordToDensity(5), std::move(proid));
    ship.SetPos({5.0f, 5.0f, 6.0f});
    ship.m_ptLookAt = {5.0f, 5.0f, 5.0f};
    ship.TurnToFace(5.0f, 5.0f, 5.0f);
    ship.SetVelocity(4.0f);
    DangerWarning warning;
    warning.Tick(world, ship, 1.0 / 60);
    GateMarker marker(16, "Courier");
    marker.SetDistance(123.0);
    GateMarkerPlace place;
    GateMarkerPlacement({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 1, -10}, w, h, &place);

    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, double(w) / h, kNearClipDistance, kFarClipDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const int64_t parts = state.range(0);
    float degrees = 0.0f;
    auto frame = [&](bool fGuides) {
        const auto start = std::chrono::steady_clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        glVertex3f(0.0f, 0.0f, -5.0f);
        glVertex3f(0.1f, 0.0f, -5.0f);
        glVertex3f(0.0f, 0.1f, -5.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_LIGHTING);
        glEnable(GL_BLEND);
        if (fGuides && (parts & 1)) {
            // Last in the scene: fogged, over solid drawing.
            glDisable(GL_BLEND);
            glEnable(GL_FOG);
            DrawGhost({0.0f, 0.0f, -3.0f}, degrees += 1.0f, GhostFade(3.0f));
            glDisable(GL_FOG);
            glEnable(GL_BLEND);
        }
        if (fGuides && (parts & 2))
            warning.Render(w, h);
        if (fGuides && (parts & 4))
            marker.Render(place, w, h);
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double without = 0.0;
    std::vector<double> added;
    for (auto _ : state) {
        const double base = frame(false);
        const double t = frame(true);
        without += base;
        added.push_back(t - base);
        state.SetIterationTime(t);
    }
    std::nth_element(added.begin(), added.begin() + added.size() / 2, added.end());
    state.counters["without_us"] = 1e6 * without / double(state.iterations());
    state.counters["added_us"] = 1e6 * added[added.size() / 2];
    state.counters["warning_level"] = warning.GetLevel();
    static const char* const kaszParts[8] = {
        "",       "ghost",         "warning",         "ghost, warning",
        "marker", "ghost, marker", "warning, marker", "all three (goal: added_us <= 300)"};
    state.SetLabel(kaszParts[parts & 7]);
}
// 1 the ghost, 2 the warning, 4 the marker; 7 all three. Medians of several
// runs: a single run on a shared machine can be off by a millisecond.
BENCHMARK(BM_FrameWithGuides)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(7)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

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
