// SPDX-License-Identifier: MIT
// Frame cost of the world's drawing at 1280 x 720 from three fixed views of a
// field built with a fixed seed, through the game's own Universe::Render,
// against a reference frame that is the same in every step but draws every
// sphere in view from one pre-built vertex buffer with a single draw call,
// against the floor (the same picture drawn with only the spheres that put a
// pixel on screen, found once by occlusion queries, from one buffer) and
// against the one-display-list-per-asteroid sequence; once with the
// asteroids in static vertex buffers, once copied into client arrays (the
// path for a context without buffer objects). The variants take
// turns frame by frame so a busy machine slows them alike. Also: levels of
// detail that follow the fog against the fixed ones (time and pixels), the
// world's CPU work per frame (walk, culling, level of detail; no GL), and
// what the cockpit adds to a frame.
//
// Run under Xvfb or with SDL_VIDEODRIVER=offscreen; LP_NUM_THREADS defaults
// to 2 here, BENCH_WORLD_SIZE=WxH sets the frame's size (1280x720). The
// game's frame is also timed with its render scale at AUTO, fed each frame
// as the frame loop feeds it, against a 60 Hz display, after the other
// variants: the auto column. Optional argument: frames per variant and view (default 120).
// BENCH_WORLD_QUICK=1 keeps to the static buffers' table and the CPU work.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/Game.h"
#include "math/FieldRandom.h"
#include "math/Plane.h"
#include "math/util.h"
#include "support/OffscreenGL.h"
#include "platform/Memory.h"
#include "sys/Resources.h"
#include "roids/Roid.h"
#include "roids/RoidMesh.h"
#include "settings/GameSettings.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"
#include "world/Waypoint.h"
#include "support/RenderTestSupport.h"

namespace {

// BENCH_WORLD_SIZE=WxH, 1280x720 unless given.
int kWidth = 1280, kHeight = 720;
float kAspect = (float)kWidth / (float)kHeight;
const unsigned kSeed = 20240601u;

struct View {
    const char* name;
    TQ3Vector3D pos, target;
};
const View kViews[] = {
    {"start (-10,-10,-10)", {-10, -10, -10}, {0, 0, 0}},
    {"depth 60", {60, 60, 60}, {61, 61, 61}},
    {"depth 110", {110, 110, 110}, {111, 111, 111}},
};

using Clock = std::chrono::steady_clock;

double Millis(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Figures {
    double median, p90;
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return {samples[n / 2], samples[std::min(n - 1, (n * 9) / 10)]};
}

// A world's build, and the draws it makes from its own field generator
// against as many from the C library's rand(), which built fields before.
void ReportWorldBuild()
{
    std::vector<double> builds;
    int cDraws = 0;
    for (int i = 0; i < 15; ++i) {
        const Clock::time_point start = Clock::now();
        Universe universe(kSeed + unsigned(i));
        builds.push_back(Millis(start, Clock::now()));
        // Every slot draws once, every asteroid once more, the course eleven times.
        cDraws = Universe::kBlockSize * Universe::kBlockSize * Universe::kBlockSize * Universe::kLayerCount +
                 universe.CountRoids() + 11;
    }
    auto time = [cDraws](auto draw) {
        std::vector<double> samples;
        long long sum = 0;
        for (int i = 0; i < 41; ++i) {
            const Clock::time_point start = Clock::now();
            for (int n = 0; n < cDraws; ++n)
                sum += draw();
            samples.push_back(Millis(start, Clock::now()) * 1000.0);
        }
        std::printf("%s", sum == 42 ? " " : ""); // keeps the draws
        return Summarise(samples).median;
    };
    FieldRandom random(kSeed);
    const double ownUs = time([&random]() { return random.Next(); });
    std::srand(kSeed);
    const double libcUs = time([]() { return std::rand(); });
    const Figures build = Summarise(builds);
    std::printf("World build (seed %u and the next 14): median %.2f ms, p90 %.2f ms\n", kSeed, build.median, build.p90);
    std::printf("  its %d draws: field generator %.1f us, C library rand() %.1f us (goal: the generator <= rand())\n\n",
                cDraws, ownUs, libcUs);
}

void AimShip(Universe* puniverse, const View& view) { rendertest::AimShip(puniverse, view.pos, view.target); }

Frustum ViewFrustum(const Universe& universe) { return rendertest::ViewFrustum(universe, kAspect); }

struct Drawn {
    int size, level;
    TQ3Vector3D pos;
};

struct Collect {
    const Frustum* pfrustum;
    const RoidResources* presources;
    std::vector<Drawn> drawn;
    static void Visit(Roid* proid, const TQ3Vector3D& site, void* pcontext)
    {
        Collect* p = static_cast<Collect*>(pcontext);
        if (p->pfrustum->IsPointInside(site)) {
            const int level = p->presources->LevelOfDetail(DistSquared(p->pfrustum->m_apt[Frustum::kEye], site));
            p->drawn.push_back({proid->m_iSize, level, site});
        }
    }
};

// The game's frame with the asteroids drawn by another sequence.
void FrameWithAsteroids(Universe* puniverse, const std::function<void()>& drawAsteroids)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, kWidth, kHeight);
    const float fogEnd = puniverse->RenderSceneStart(kAspect);
    Roid::RenderStart(puniverse->GetRoidResources());
    drawAsteroids();
    Roid::RenderEnd(puniverse->GetRoidResources());
    puniverse->RenderSceneEnd(ViewFrustum(*puniverse), fogEnd);
}

// Every drawn sphere, already at its place, in one vertex buffer.
struct ReferenceBuffer {
    GLuint vertexBuffer = 0, indexBuffer = 0;
    GLsizei cIndices = 0;
    int cTriangles = 0;
    std::vector<std::pair<size_t, GLsizei>> ranges; // each sphere's indices

    ReferenceBuffer(const RoidResources& resources, const std::vector<Drawn>& drawn)
    {
        std::vector<RoidVertex> vertices;
        std::vector<unsigned int> indices;
        for (const Drawn& d : drawn) {
            const RoidMesh& mesh = resources.GetMesh(d.size, d.level);
            const unsigned int base = (unsigned int)vertices.size();
            ranges.emplace_back(indices.size(), (GLsizei)mesh.indices.size());
            for (RoidVertex v : mesh.vertices) {
                v.x += d.pos.x;
                v.y += d.pos.y;
                v.z += d.pos.z;
                vertices.push_back(v);
            }
            for (unsigned int i : mesh.indices)
                indices.push_back(base + i);
        }
        cIndices = (GLsizei)indices.size();
        cTriangles = (int)(indices.size() / 3);
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RoidVertex), vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(unsigned int), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    ~ReferenceBuffer()
    {
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
    }
    void Draw() const
    {
        if (cIndices == 0)
            return;
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
        glDrawElements(GL_TRIANGLES, cIndices, GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glPopClientAttrib();
    }
};

// The spheres of the reference that put a pixel on screen: a depth pass of
// all, then one occlusion query per sphere against it.
std::vector<Drawn> ShowingSpheres(Universe* puniverse, const std::vector<Drawn>& drawn,
                                  const ReferenceBuffer& reference)
{
    FrameWithAsteroids(puniverse, [&]() { reference.Draw(); });
    std::vector<GLuint> queries(drawn.size());
    if (queries.empty())
        return {};
    glGenQueries((GLsizei)queries.size(), queries.data());
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_FOG);
    glPushMatrix();
    puniverse->GetCamera()->LookAt();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, reference.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, reference.indexBuffer);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
    for (size_t i = 0; i < drawn.size(); ++i) {
        glBeginQuery(GL_SAMPLES_PASSED, queries[i]);
        glDrawElements(GL_TRIANGLES, reference.ranges[i].second, GL_UNSIGNED_INT,
                       reinterpret_cast<const GLvoid*>(reference.ranges[i].first * sizeof(GLuint)));
        glEndQuery(GL_SAMPLES_PASSED);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    glPopMatrix();
    glPopAttrib();
    std::vector<Drawn> showing;
    for (size_t i = 0; i < drawn.size(); ++i) {
        GLuint samples = 0;
        glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &samples);
        if (samples > 0)
            showing.push_back(drawn[i]);
    }
    glDeleteQueries((GLsizei)queries.size(), queries.data());
    return showing;
}

// Share of pixels that differ visibly between two frames.
double DifferingShare(const rendertest::Frame& a, const rendertest::Frame& b)
{
    long differing = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        const int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                      std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
        if (d > 24)
            ++differing;
    }
    return (double)differing / (double)(a.rgb.size() / 3);
}

double TimeFrame(const std::function<void()>& frame)
{
    const Clock::time_point start = Clock::now();
    frame();
    glFinish();
    return Millis(start, Clock::now());
}

// The walk as the frame does it, recording into the asteroid batch without
// drawing it; and the plain walk over the whole bounding box for comparison.
struct WalkOnly {
    const Frustum* pfrustum;
    int cDrawn;
    static void Visit(Roid* proid, const TQ3Vector3D& site, void* pcontext)
    {
        WalkOnly* p = static_cast<WalkOnly*>(pcontext);
        if (proid->Render(site, *p->pfrustum))
            ++p->cDrawn;
    }
};

// Median per-frame CPU time of a walk, in milliseconds, and the best batch,
// which a busy machine disturbs least.
struct WalkFigures {
    double median, best;
};

WalkFigures TimeWalk(RoidResources& resources, const std::function<void()>& walk)
{
    std::vector<double> samples;
    for (int batch = 0; batch < 101; ++batch) {
        const int repeats = 20;
        Roid::RenderStart(resources);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < repeats; ++i) {
            Roid::RenderStart(resources); // empties the batch the walk records into
            walk();
        }
        samples.push_back(Millis(start, Clock::now()) / repeats);
        Roid::RenderStart(resources);
    }
    return {Summarise(samples).median, *std::min_element(samples.begin(), samples.end())};
}

// Shares of pixels off: the game's frame against the reference and
// against the game drawing every asteroid in view, the floor's frame
// against the reference. BENCH_WORLD_PICTURES=DIR keeps the game's and the
// reference's frames.
struct PixelsOff {
    double reference, allDrawn, floor;
};

PixelsOff ComparePictures(Universe& universe, const View& view, const std::function<void()>& game,
                          const std::function<void()>& reference, const std::function<void()>& floor)
{
    PixelsOff off{};
    game();
    glFinish();
    const rendertest::Frame gameFrame = rendertest::ReadFrame(kWidth, kHeight);
    reference();
    glFinish();
    const rendertest::Frame referenceFrame = rendertest::ReadFrame(kWidth, kHeight);
    off.reference = DifferingShare(gameFrame, referenceFrame);
    universe.SetHiddenRoidsSkipped(false);
    game();
    glFinish();
    off.allDrawn = DifferingShare(gameFrame, rendertest::ReadFrame(kWidth, kHeight));
    universe.SetHiddenRoidsSkipped(true);
    floor();
    glFinish();
    off.floor = DifferingShare(rendertest::ReadFrame(kWidth, kHeight), referenceFrame);
    if (std::getenv("BENCH_WORLD_PICTURES")) {
        const std::string stem =
            std::string(std::getenv("BENCH_WORLD_PICTURES")) + "/" + std::to_string(&view - kViews);
        rendertest::WritePng(gameFrame, stem + "-game.png");
        rendertest::WritePng(referenceFrame, stem + "-reference.png");
    }
    return off;
}

// One line of the views' table: the game's frame against the reference,
// the floor and the display lists, taking turns, then at AUTO.
void ReportView(Universe& universe, const View& view, int cFrames)
{
    RoidResources& roidResources = universe.GetRoidResources();
    AimShip(&universe, view);
    const Frustum frustum = ViewFrustum(universe);
    Collect collect{&frustum, &roidResources, {}};
    universe.VisitSitesInView(frustum, &Collect::Visit, &collect);
    const ReferenceBuffer reference(roidResources, collect.drawn);
    const std::vector<Drawn> showing = ShowingSpheres(&universe, collect.drawn, reference);
    const ReferenceBuffer floorBuffer(roidResources, showing);

    // The game's own frame at the full size, and at AUTO, whose state
    // carries over from frame to frame of its own.
    auto game = [&]() {
        universe.GetRenderScale() = RenderScale();
        universe.Render(kWidth, kHeight);
    };
    RenderScale autoScale;
    auto gameAuto = [&]() {
        universe.GetRenderScale() = autoScale;
        universe.Render(kWidth, kHeight);
    };
    auto timeAuto = [&]() {
        const double ms = TimeFrame(gameAuto);
        autoScale.FrameDrawn(std::chrono::duration<double>(Clock::now().time_since_epoch()).count(), ms / 1000.0,
                             1.0 / 60.0);
        return ms;
    };
    auto oneBuffer = [&]() { FrameWithAsteroids(&universe, [&]() { reference.Draw(); }); };
    auto floor = [&]() { FrameWithAsteroids(&universe, [&]() { floorBuffer.Draw(); }); };
    auto lists = [&]() {
        FrameWithAsteroids(&universe, [&]() {
            for (const Drawn& d : collect.drawn) {
                glPushMatrix();
                glTranslated(d.pos.x, d.pos.y, d.pos.z);
                glCallList(roidResources.m_ahroid[d.size][d.level]);
                glPopMatrix();
            }
        });
    };
    for (int warm = 0; warm < 5; ++warm) {
        TimeFrame(game);
        TimeFrame(oneBuffer);
        TimeFrame(floor);
        TimeFrame(lists);
    }
    const PixelsOff off = ComparePictures(universe, view, game, oneBuffer, floor);
    std::vector<double> tGame, tReference, tFloor, tLists, tAuto;
    std::vector<double> autoScales;
    for (int i = 0; i < cFrames; ++i) {
        tGame.push_back(TimeFrame(game));
        tReference.push_back(TimeFrame(oneBuffer));
        tFloor.push_back(TimeFrame(floor));
        tLists.push_back(TimeFrame(lists));
    }
    // AUTO on its own after the others, so that its smaller scene and
    // its target never sit between the game's frames and the rest.
    // It settles first, as in the first seconds of a race.
    for (const Clock::time_point settleStart = Clock::now(); Millis(settleStart, Clock::now()) < 4000.0;)
        timeAuto();
    for (int i = 0; i < cFrames; ++i) {
        tAuto.push_back(timeAuto());
        autoScales.push_back(autoScale.GetScale());
    }
    game();
    const Figures g = Summarise(tGame), r = Summarise(tReference), f = Summarise(tFloor);
    const Figures l = Summarise(tLists), a = Summarise(tAuto);
    const double scale = Summarise(autoScales).median;
    std::printf("%-20s %7d %7zu %7d %7zu %9d | %6.2f p90 %6.2f %6.2f p90 %6.2f %6.2f p90 %6.2f %6.2f p90 "
                "%6.2f | %6.3f %6.3f %6.3f | %6.2f p90 %6.2f %4.0f%% | %.4f%% (all drawn %.4f%%, floor "
                "%.4f%%)\n",
                view.name, universe.GetSitesVisitedLastFrame(), collect.drawn.size(), universe.GetRoidsDrawnLastFrame(),
                showing.size(), reference.cTriangles, g.median, g.p90, r.median, r.p90, f.median, f.p90, l.median,
                l.p90, g.median / r.median, g.median / f.median, l.median / r.median, a.median, a.p90, 100.0 * scale,
                100.0 * off.reference, 100.0 * off.allDrawn, 100.0 * off.floor);
    universe.GetRenderScale() = RenderScale();
}

// The views' table, with the asteroids from static vertex buffers, as the
// game draws them, then (unless quick) from client arrays, the path for a
// context without buffer objects.
void ReportViews(Universe& universe, int cFrames, bool fQuick)
{
    RoidResources& roidResources = universe.GetRoidResources();
    for (bool fBuffers : {true, false}) {
        if (!fBuffers && fQuick)
            break;
        roidResources.AllowBufferObjects(fBuffers);
        Roid::ReadSettings(roidResources);
        std::printf("%s:\n", fBuffers ? "Asteroids from static vertex buffers"
                                      : "Asteroids copied into client arrays (no buffer objects)");
        std::printf("%-20s %7s %7s %7s %7s %9s | %-14s %-14s %-14s %-14s | %6s %6s %6s | %-14s %5s | %s\n", "view",
                    "sites", "in view", "drawn", "showing", "triangles", "game ms", "reference ms", "floor ms",
                    "lists ms", "ratio", "floor", "lists", "auto ms", "scale", "pixels off");
        for (const View& view : kViews)
            ReportView(universe, view, cFrames);
    }
    roidResources.AllowBufferObjects(true);
    Roid::ReadSettings(roidResources);
    std::printf("in view = asteroids whose centres the frustum holds; drawn = those the game draws; showing = those\n"
                "  that put a pixel on screen (occlusion queries);\n"
                "ratio = game / reference, every asteroid in view from one buffer (goal <= 1.05 at the start view,\n"
                "  <= 0.75 at depth 60, <= 0.5 at depth 110, at 2 and at 8 render threads);\n"
                "floor = game / floor, only the showing asteroids from one buffer (goal <= 1.25 in every view);\n"
                "lists = one display list per asteroid / reference;\n"
                "auto = the game's frame with the render scale at AUTO against a 60 Hz display (goal: p90 <=\n"
                "  16.7 ms in every view), scale = the median share of the window's size it drew the scene at;\n"
                "pixels off = share of pixels differing between the game's and the reference frame; all drawn:\n"
                "  against the game drawing every asteroid in view (goal 0.0000%%); floor: the floor's frame\n"
                "  against the reference\n\n");
}

void ReportRenderScales(Universe& universe, int cFrames)
{
    // The game's frame at each fixed share of the window's size, taking
    // turns in runs of frames: a new share resizes the scene's target, which
    // the game does only when its share changes.
    std::printf("Game frame by render scale (ms, median p90):\n%-20s", "view");
    const int kChoices[] = {RenderScale::kFull, RenderScale::kThreeQuarters, RenderScale::kHalf};
    for (const int choice : kChoices) {
        RenderScale fixed;
        fixed.SetChoice(choice);
        std::printf(" | %3.0f %%          ", 100.0 * fixed.GetScale());
    }
    std::printf("\n");
    for (const View& view : kViews) {
        AimShip(&universe, view);
        std::vector<double> times[std::size(kChoices)];
        const int kRun = 12, kRunWarm = 2;
        for (int i = 0; i < cFrames; i += kRun - kRunWarm)
            for (size_t c = 0; c < std::size(kChoices); ++c) {
                universe.GetRenderScale() = RenderScale();
                universe.GetRenderScale().SetChoice(kChoices[c]);
                for (int frame = 0; frame < kRun; ++frame) {
                    const double ms = TimeFrame([&]() { universe.Render(kWidth, kHeight); });
                    if (frame >= kRunWarm)
                        times[c].push_back(ms);
                }
            }
        std::printf("%-20s", view.name);
        for (const std::vector<double>& t : times) {
            const Figures f = Summarise(t);
            std::printf(" | %6.2f p90 %6.2f", f.median, f.p90);
        }
        std::printf("\n");
    }
    universe.GetRenderScale() = RenderScale();
    std::printf("\n");
}

void ReportWorldCpuWork(Universe& universe)
{
    RoidResources& roidResources = universe.GetRoidResources();
    std::printf("World CPU work per frame (walk, culling, level of detail; no GL), median:\n");
    for (const View& view : kViews) {
        AimShip(&universe, view);
        const Frustum frustum = ViewFrustum(universe);
        WalkOnly clipped{&frustum, 0};
        int cRowSites = 0;
        const WalkFigures tClipped = TimeWalk(roidResources, [&]() {
            clipped.cDrawn = 0;
            cRowSites = universe.VisitSitesInView(frustum, &WalkOnly::Visit, &clipped);
        });
        long cBoxSites = 0;
        int cBoxDrawn = 0;
        const WalkFigures tBox = TimeWalk(roidResources, [&]() {
            cBoxDrawn = 0;
            cBoxSites = rendertest::WalkWholeBoundingBox(universe, frustum, [&](Roid* proid, const TQ3Vector3D& site) {
                if (proid->Render(site, frustum))
                    ++cBoxDrawn;
            });
        });
        const WalkFigures tSkipping =
            TimeWalk(roidResources, [&]() { universe.DrawRoidsInView(frustum, kWidth, kHeight, 24, false); });
        std::printf("  %-20s rows clipped to the frustum %7.4f ms (best %7.4f; %6d sites, %4d drawn); "
                    "whole bounding box %7.4f ms (best %7.4f; %6ld sites, %4d drawn); "
                    "clipped rows leaving out hidden asteroids %7.4f ms (best %7.4f; %4d drawn)\n",
                    view.name, tClipped.median, tClipped.best, cRowSites, clipped.cDrawn, tBox.median, tBox.best,
                    cBoxSites, cBoxDrawn, tSkipping.median, tSkipping.best, universe.GetRoidsDrawnLastFrame());
    }
    std::printf("  goal: <= 0.25 ms at the start view\n\n");
}

void ReportLevelsFollowingTheFog(Universe& universe, int cFrames)
{
    RoidResources& roidResources = universe.GetRoidResources();
    // Levels of detail that follow the fog: the thresholds scaled by the fog
    // end over the fog end at the field's surface, against today's fixed
    // thresholds. Offered only if every view keeps within kLodPixelBound.
    const double kLodPixelBound = 0.003;
    const float medium = roidResources.m_lodDistMedium, far = roidResources.m_lodDistFar;
    const float surfaceFogEnd = universe.PointToFrustumDepth({-1.0f, -1.0f, -1.0f});
    std::printf("Levels of detail following the fog (thresholds x fog end / %.0f):\n", surfaceFogEnd);
    std::printf("%-20s %6s | %-14s %-14s | %7s | %s\n", "view", "scale", "fixed ms", "following ms", "saving",
                "pixels off");
    bool fWithinBound = true;
    for (const View& view : kViews) {
        AimShip(&universe, view);
        const float scale = universe.PointToFrustumDepth(universe.GetCamera()->m_pos) / surfaceFogEnd;
        auto fixed = [&]() {
            roidResources.m_lodDistMedium = medium;
            roidResources.m_lodDistFar = far;
            universe.Render(kWidth, kHeight);
        };
        auto following = [&]() {
            roidResources.m_lodDistMedium = medium * scale * scale; // the thresholds are squared
            roidResources.m_lodDistFar = far * scale * scale;
            universe.Render(kWidth, kHeight);
        };
        for (int warm = 0; warm < 3; ++warm) {
            TimeFrame(fixed);
            TimeFrame(following);
        }
        fixed();
        glFinish();
        const rendertest::Frame fixedFrame = rendertest::ReadFrame(kWidth, kHeight);
        following();
        glFinish();
        const double pixelsOff = DifferingShare(fixedFrame, rendertest::ReadFrame(kWidth, kHeight));
        fWithinBound = fWithinBound && pixelsOff <= kLodPixelBound;
        std::vector<double> tFixed, tFollowing;
        for (int i = 0; i < cFrames; ++i) {
            tFixed.push_back(TimeFrame(fixed));
            tFollowing.push_back(TimeFrame(following));
        }
        const Figures f = Summarise(tFixed), g = Summarise(tFollowing);
        std::printf("%-20s %6.3f | %6.2f p90 %6.2f %6.2f p90 %6.2f | %6.1f%% | %.4f%%\n", view.name, scale, f.median,
                    f.p90, g.median, g.p90, 100.0 * (1.0 - g.median / f.median), 100.0 * pixelsOff);
    }
    roidResources.m_lodDistMedium = medium;
    roidResources.m_lodDistFar = far;
    std::printf("pixels off against the fixed thresholds' frame: %s the %.1f%% bound at every view\n\n",
                fWithinBound ? "within" : "NOT within", 100.0 * kLodPixelBound);
}

void ReportCockpit(Universe& universe, int cFrames)
{
    // The cockpit over the start view, with its read-outs showing a clock,
    // the count and a distance, against the same frame with it hidden.
    AimShip(&universe, kViews[0]);
    universe.Tick(75.4);
    universe.GetCamera()->SetTargetVPct(0.6f);
    // Frame pairs vary by milliseconds on a shared machine, so the cockpit is
    // also timed on its own, drawn over a finished frame, glFinish on each side.
    std::vector<double> tShown, tHidden, tAdded, tAlone, tFlush;
    const int cPairs = std::max(cFrames, 300); // the difference is small beside the frames' spread
    for (int i = 0; i < cPairs + 5; ++i) {
        universe.SetCockpitVisible(true);
        const double shown = TimeFrame([&]() { universe.Render(kWidth, kHeight); });
        universe.SetCockpitVisible(false);
        const double hidden = TimeFrame([&]() { universe.Render(kWidth, kHeight); });
        glFinish();
        const double alone = TimeFrame([&]() { universe.GetCockpit().Render(kWidth, kHeight); });
        // What any drawing finished on its own costs: a one-pixel point.
        const double flush = TimeFrame([&]() {
            glBegin(GL_POINTS);
            glVertex3f(0.0f, 0.0f, -1.0f);
            glEnd();
        });
        if (i < 5)
            continue;
        tFlush.push_back(flush);
        tShown.push_back(shown);
        tHidden.push_back(hidden);
        tAdded.push_back(shown - hidden);
        tAlone.push_back(alone);
    }
    const Figures shown = Summarise(tShown), hidden = Summarise(tHidden), added = Summarise(tAdded);
    const Figures alone = Summarise(tAlone), flush = Summarise(tFlush);
    std::printf("Cockpit at the start view: drawn over a finished frame %.3f ms (p90 %.3f), of which %.3f ms\n"
                "  is what finishing any drawing on its own costs: adds %.3f ms to a frame (goal <= 0.5 ms);\n"
                "  whole frames %.2f ms shown, %.2f ms hidden, median of pair differences %.3f ms (p90 %.3f)\n",
                alone.median, alone.p90, flush.median, alone.median - flush.median, shown.median, hidden.median,
                added.median, added.p90);
}

// BENCH_WORLD_SIZE=WxH into kWidth and kHeight; false when it is no size.
bool ReadFrameSize()
{
    const char* size = std::getenv("BENCH_WORLD_SIZE");
    if (size == nullptr)
        return true;
    if (std::sscanf(size, "%dx%d", &kWidth, &kHeight) != 2 || kWidth < 16 || kHeight < 16 || kWidth > 8192 ||
        kHeight > 8192) {
        std::fprintf(stderr, "BENCH_WORLD_SIZE wants WxH, such as 1920x1080\n");
        return false;
    }
    kAspect = (float)kWidth / (float)kHeight;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    // As the game does at start; BENCH_WORLD_MOVING_THRESHOLDS=1 keeps the C
    // library's own, for comparison.
    if (std::getenv("BENCH_WORLD_MOVING_THRESHOLDS") == nullptr)
        KeepFreedMemoryBetweenFrames();
    const int cFrames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    if (!ReadFrameSize())
        return 1;
    if (!std::getenv("VORTLANE_DATA_DIR"))
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    OffscreenGL gl(kWidth, kHeight);
    if (!gl.IsValid()) {
        std::fprintf(stderr, "no GL context\n");
        return 1;
    }
    GameSettings::Initialize();
    GameSetFixedGLState();
    ReportWorldBuild();
    Universe universe(kSeed);
    universe.SetCockpitVisible(false);

    std::printf("World frame at %dx%d, LP_NUM_THREADS=%s, seed %u, %d asteroids, %d frames per variant\n", kWidth,
                kHeight, std::getenv("LP_NUM_THREADS"), kSeed, universe.CountRoids(), cFrames);
    const bool fQuick = std::getenv("BENCH_WORLD_QUICK") != nullptr;
    ReportViews(universe, cFrames, fQuick);
    ReportRenderScales(universe, cFrames);
    ReportWorldCpuWork(universe);
    if (fQuick)
        return 0;
    ReportLevelsFollowingTheFog(universe, cFrames);
    ReportCockpit(universe, cFrames);
    return 0;
}
