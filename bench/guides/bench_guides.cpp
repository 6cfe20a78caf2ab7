// SPDX-License-Identifier: MIT
// The race guides' costs. Goals: the danger warning's foresight <= 20 us and
// its whole search (rock and open turn) <= 30 us per tick deep in the default
// field; the guides together add <= 0.5 ms to a 1280x720 frame.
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
#include "race/GhostPath.h"
#include "settings/SettingKeys.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"
#include "world/Universe.h"

namespace {

// Ships at top speed from random points deep in the field (depth 40 to 100)
// with random headings: the foresight looks 6 units ahead each time.
struct Start {
    TQ3Vector3D pos, target;
};

// 256 points deep in the field, each with a point to face.
std::vector<Start> RandomStarts()
{
    FieldRandom random(11);
    std::vector<Start> starts;
    for (int i = 0; i < 256; ++i) {
        const TQ3Vector3D pos = {40 + 60 * Rand(random), 40 + 60 * Rand(random), 40 + 60 * Rand(random)};
        starts.push_back(
            {pos, {pos.x + Rand(random) - 0.5f, pos.y + Rand(random) - 0.5f, pos.z + Rand(random) - 0.5f}});
    }
    return starts;
}

void PlaceShip(Camera& ship, const Start& start)
{
    ship.SetPos(start.pos);
    ship.m_ptLookAt = {start.pos.x, start.pos.y, start.pos.z - 1.0f};
    ship.TurnToFace(start.target.x, start.target.y, start.target.z);
}

void BM_DangerForesight(benchmark::State& state)
{
    Universe world(11);
    Camera& ship = *world.GetCamera();
    const std::vector<Start> starts = RandomStarts();
    ship.SetVelocity(4.0f);
    size_t i = 0;
    int contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlaceShip(ship, starts[i++ & 255]);
        state.ResumeTiming();
        contacts += DangerWarning::ForeseeContact(world, ship) >= 0.0f;
    }
    state.counters["contact_share"] = double(contacts) / double(state.iterations());
    state.SetLabel("goal <= 20 us per tick");
}
BENCHMARK(BM_DangerForesight)->Unit(benchmark::kMicrosecond);

// The whole search a tick makes, as the warning runs it: the contact ahead
// and, where there is one, its rock and the candidate turns, those toward
// the active gate first. Ships at a fifth of top speed as well, which look
// only the minimum reach ahead.
void BM_DangerSearch(benchmark::State& state)
{
    Universe world(11);
    Camera& ship = *world.GetCamera();
    const std::vector<Start> starts = RandomStarts();
    ship.SetVelocity(float(state.range(0)) / 5.0f * 4.0f);
    const TQ3Vector3D goal = world.GetWaypointPos(world.GetWaypointIndex());
    size_t i = 0;
    int contacts = 0, open = 0;
    DangerSight sight;
    // Each start's own time, its fastest of many (what the machine's
    // scheduler added left out), for the hardest tick: the goal holds for
    // every tick, not only on average.
    std::vector<double> aus(starts.size(), 1e9);
    for (auto _ : state) {
        state.PauseTiming();
        const size_t iStart = i++ & 255;
        PlaceShip(ship, starts[iStart]);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        DangerWarning::Foresee(world, ship, goal, &sight);
        aus[iStart] = std::min(aus[iStart],
                               1e6 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        contacts += sight.contactDistance >= 0.0f;
        open += sight.fOpen;
    }
    state.counters["contact_share"] = double(contacts) / double(state.iterations());
    state.counters["open_share"] = double(open) / double(std::max(contacts, 1));
    state.counters["hardest_us"] = *std::max_element(aus.begin(), aus.end());
    state.SetLabel("goal <= 30 us per tick");
}
// The throttle in fifths: full speed, and one fifth.
BENCHMARK(BM_DangerSearch)->Arg(5)->Arg(1)->Unit(benchmark::kMicrosecond);

// Only the ticks that foresee a contact, the search's worst case: every
// start faces a rock at 2 units.
void BM_DangerSearchOnContact(benchmark::State& state)
{
    Universe world(11);
    Camera& ship = *world.GetCamera();
    std::vector<TQ3Vector3D> starts;
    for (int x = 40; x < 100 && starts.size() < 256; ++x)
        for (int y = 40; y < 100 && starts.size() < 256; y += 3)
            if (world.RoidAtSite(x, y, 60) != nullptr)
                starts.push_back({float(x), float(y), 62.0f});
    ship.SetVelocity(4.0f);
    const TQ3Vector3D goal = world.GetWaypointPos(world.GetWaypointIndex());
    size_t i = 0;
    int contacts = 0;
    DangerSight sight;
    for (auto _ : state) {
        state.PauseTiming();
        const TQ3Vector3D& pos = starts[i++ % starts.size()];
        ship.SetPos(pos);
        ship.m_ptLookAt = {pos.x, pos.y, pos.z - 1.0f};
        ship.TurnToFace(pos.x, pos.y, 60.0f);
        state.ResumeTiming();
        DangerWarning::Foresee(world, ship, goal, &sight);
        contacts += sight.contactDistance >= 0.0f;
    }
    state.counters["contact_share"] = double(contacts) / double(state.iterations());
    state.SetLabel("goal <= 30 us per tick");
}
BENCHMARK(BM_DangerSearchOnContact)->Unit(benchmark::kMicrosecond);

OffscreenGL* g_pgl = nullptr;

// Times a frame without the guides and one with them back to back, each
// iteration; the benchmark's time is the frame with them, "added_us" the
// median of the differences, so a frame the scheduler delayed (the machine
// is shared) weighs no more than any other.
template <typename Without, typename With> void TimePairedFrames(benchmark::State& state, Without without, With with)
{
    double totalWithout = 0.0;
    std::vector<double> added;
    for (auto _ : state) {
        const double base = without();
        const double t = with();
        totalWithout += base;
        added.push_back(t - base);
        state.SetIterationTime(t);
    }
    std::nth_element(added.begin(), added.begin() + added.size() / 2, added.end());
    state.counters["without_us"] = 1e6 * totalWithout / double(state.iterations());
    state.counters["added_us"] = 1e6 * added[added.size() / 2];
}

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
    warning.Tick(world, ship, {5.0f, 5.0f, -20.0f}, 1.0 / 60);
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
    TimePairedFrames(
        state, [&]() { return frame(false); }, [&]() { return frame(true); });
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

// Every guide the race shows, in a whole 1280x720 frame deep in the default
// field: the gate marker, the racing line ahead, the danger warning with its
// bracket and chevron (a rock at the nose), the ghost with its trail a few
// units ahead, and the dust at top speed. Two worlds of the same field and
// pose, one with the guides and one without, drawn in turns; "added_us" is
// the median of the paired differences.
void BM_WorldFrameGuides(benchmark::State& state)
{
    const int w = 1280, h = 720;
    const char* const akeys[] = {SettingKey::kGateMarker, SettingKey::kDangerWarning, SettingKey::kRacingLine,
                                 SettingKey::kSpeedEffects};
    auto make = [&](int fOn) {
        for (const char* key : akeys)
            GameSettings::SetIntParam(key, fOn);
        return std::make_unique<Universe>(11u);
    };
    // The scene at the window's full size in both: AUTO would choose for
    // each world by its own frame times.
    GameSettings::SetIntParam(SettingKey::kRenderScale, 1);
    std::unique_ptr<Universe> pwith = make(1), pwithout = make(0);
    for (const char* key : akeys)
        GameSettings::SetIntParam(key, 1);
    // A rock 2 units ahead of a ship at depth 60.
    TQ3Vector3D pos = {60.0f, 60.0f, 62.0f};
    for (int x = 50; x < 100; ++x)
        if (pwith->RoidAtSite(x, 60, 60) != nullptr && pwith->RoidAtSite(x, 60, 61) == nullptr &&
            pwith->RoidAtSite(x, 60, 62) == nullptr) {
            pos = {float(x) + 0.3f, 60.0f, 62.0f};
            break;
        }
    GhostPath path;
    for (int i = 0; i <= 100; ++i) {
        const float t = float(i) / 10.0f;
        path.Append({int64_t(i) * 100, pos.x + 0.2f * t * t, pos.y + 0.3f * t, pos.z - 3.0f - 3.5f * t});
    }
    const int64_t asplitMs[Universe::kWaypointCount] = {60000, 60001, 60002, 60003, 60004, 60005, 60006, 60007};
    for (Universe* puniverse : {pwith.get(), pwithout.get()}) {
        Camera& ship = *puniverse->GetCamera();
        ship.SetPos(pos);
        ship.m_ptLookAt = {pos.x, pos.y, pos.z - 1.0f};
        ship.TurnToFace(pos.x, pos.y, pos.z - 5.0f);
        ship.SetTargetVPct(1.0f);
        ship.SetVelocity(4.0f);
        puniverse->Tick(0.0); // the guides see the pose; nothing moves
        puniverse->Render(w, h);
    }
    pwith->SetGhost(std::make_unique<GhostPath>(path));
    pwith->SetRacingLine(path, asplitMs);
    pwith->Tick(0.0);
    auto frame = [&](Universe& universe) {
        const auto start = std::chrono::steady_clock::now();
        universe.Render(w, h);
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    TimePairedFrames(
        state, [&]() { return frame(*pwithout); }, [&]() { return frame(*pwith); });
    state.counters["warning_level"] = pwith->GetDangerWarning()->GetLevel();
    state.counters["beads"] = double(pwith->GetRacingLine()->GetBeads().size());
    state.SetLabel("all guides (goal: added_us <= 500)");
}
BENCHMARK(BM_WorldFrameGuides)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(60)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // The guides' budget is set at two render threads.
    setenv("LP_NUM_THREADS", "2", 0);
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
