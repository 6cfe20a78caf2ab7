// SPDX-License-Identifier: MIT
// Frame cost of drawing the asteroids seen from fixed views of a field like
// the game's, by the game's Roid::Render path and by the one-draw-per-
// asteroid display-list sequence, against a reference that draws exactly the
// same spheres from one pre-built vertex buffer with one draw call. The
// variants take turns frame by frame so that a busy machine slows them all
// alike; the figures are medians and 90th percentiles over the rounds.
// Run with LP_NUM_THREADS=2 under Xvfb or SDL_VIDEODRIVER=offscreen;
// optional argument: the number of rounds (default 120).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/Game.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "math/util.h"
#include "support/OffscreenGL.h"
#include "sys/Resources.h"
#include "roids/Roid.h"
#include "roids/RoidMesh.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

namespace {

const int kWidth = 1280, kHeight = 720;
// Walk uses the literals 16 and 7, and Scene() divides by 7, for kBlock and kLayers - 1. They have
// to change together, or the indices no longer fit the field array.
const int kBlock = 16, kLayers = 8;

struct View {
    const char* name;
    TQ3Vector3D eye, lookAt;
    float fogEnd;
};
const View kViews[] = {
    {"start", {-10, -10, -10}, {0, 0, 0}, 50.0f},
    {"depth60", {60, 60, 60}, {61, 61, 61}, 20.0f},
    {"depth110", {110, 110, 110}, {111, 111, 111}, 20.0f},
};

// One asteroid at one site. The Roid belongs to Scene's field and recurs every 16 units, so the
// site's own position is kept beside the pointer.
struct Drawn {
    Roid* roid;
    int size, level;
    TQ3Vector3D pos;
};

// The whole scene: a GL context, the field and the views' frustums.
struct Scene {
    std::unique_ptr<OffscreenGL> gl;
    RoidResources resources; // after the context, which its release needs
    // 16 x 16 x 16 x 8 = 32,768 slots; a null slot is a site without an asteroid, and Walk passes
    // over it.
    Roid* field[kBlock][kBlock][kBlock][kLayers] = {};

    Scene()
    {
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
        GameSettings::Initialize();
        gl = std::make_unique<OffscreenGL>(kWidth, kHeight);
        if (!gl->IsValid()) {
            std::fprintf(stderr, "no GL context\n");
            std::exit(1);
        }
        // The fixed seed builds the same field on each run, so figures from different runs
        // compare.
        FieldRandom random(20240601);
        Roid::ReadSettings(resources);
        const float edge = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityEdge);
        const float centre = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter);
        for (int d = 0; d < kLayers; ++d) {
            // The chance of an asteroid runs linearly from the edge density at layer 0 to the
            // centre density at layer 7: with 0.1 and 0.8, layer 3 gets 0.1 + 3 * 0.7 / 7 = 0.4.
            const float p = edge + (d * (centre - edge)) / 7;
            // Each slot takes one number from the generator whether it is filled or not, so
            // changing the order of these loops changes the field the seed gives.
            for (int x = 0; x < kBlock; ++x)
                for (int y = 0; y < kBlock; ++y)
                    for (int z = 0; z < kBlock; ++z)
                        if (p >= Rand(random))
                            field[x][y][z][d] = new Roid(resources);
        }
        GameSetFixedGLState();
    }

    // Returns the view's frustum and writes the matching camera up vector through the pointer. The
    // view must not look straight up or down, where the cross product with worldUp vanishes.
    // Looking along (1,1,1), up comes out as about (-0.41, 0.82, -0.41).
    static Frustum MakeFrustum(const View& v, TQ3Vector3D* up)
    {
        TQ3Vector3D facing, apex;
        Vector3D_Subtract(&v.lookAt, &v.eye, &facing);
        Vector3D_Normalize(&facing, &facing);
        const TQ3Vector3D worldUp{0, 1, 0};
        TQ3Vector3D side;
        Vector3D_Cross(&facing, &worldUp, &side);
        Vector3D_Cross(&side, &facing, up);
        Vector3D_Normalize(up, up);
        // The apex sits one unit behind the eye, and the extra 1 on fogEnd makes up for it: 51
        // from the apex is 50 from the eye in the start view.
        Vector3D_Subtract(&v.eye, &facing, &apex);
        return Frustum(kFieldOfViewRadians, static_cast<float>(kWidth) / kHeight, &apex, &facing, up, v.fogEnd + 1.0f);
    }

    // The sites of the frustum's box, as the world's renderer walks them.
    template <typename Visit> void Walk(const Frustum& f, Visit visit)
    {
        float minX, maxX, minY, maxY, minZ, maxZ;
        f.GetBoundingBox(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
        // The field begins at 0 on each axis. Clamping there also keeps the % below from giving a
        // negative index. The upper bound is exclusive: a box from -10.6 to 18.3 visits 0 to 18.
        const int x0 = (int)std::floor(std::fmax(minX, 0.0f)), x1 = (int)std::ceil(maxX);
        const int y0 = (int)std::floor(std::fmax(minY, 0.0f)), y1 = (int)std::ceil(maxY);
        const int z0 = (int)std::floor(std::fmax(minZ, 0.0f)), z1 = (int)std::ceil(maxZ);
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                for (int z = z0; z < z1; ++z) {
                    // The smallest coordinate picks the density layer, 16 units to a layer and the
                    // last one from 112 on. Site (70, 40, 100) has m = 40, so it reads
                    // field[6][8][4][2].
                    const int m = std::min(x, std::min(y, z));
                    const int layer = std::min(m / 16, 7);
                    Roid* roid = field[x % 16][y % 16][z % 16][layer];
                    if (roid)
                        visit(roid, TQ3Vector3D{(float)x, (float)y, (float)z});
                }
    }

    std::vector<Drawn> Visible(const Frustum& f)
    {
        std::vector<Drawn> out;
        Walk(f, [&](Roid* roid, const TQ3Vector3D& p) {
            if (!f.IsPointInside(p))
                return;
            // LevelOfDetail is given the squared distance, which saves a square root per site. The
            // test above looks at the centre alone, so a sphere that merely pokes into the frustum
            // is left out.
            out.push_back({roid, roid->m_iSize, resources.LevelOfDetail(DistSquared(f.m_apt[4], p)), p});
        });
        return out;
    }

    void BeginFrame(const View& v, const TQ3Vector3D& up)
    {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(kFieldOfViewDegrees, (float)kWidth / kHeight, kNearClipDistance, kFarClipDistance);
        // Modelview stays the current matrix mode after this function; the per-asteroid push and
        // translate in DrawListPerAsteroid count on it.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(v.eye.x, v.eye.y, v.eye.z, v.lookAt.x, v.lookAt.y, v.lookAt.z, up.x, up.y, up.z);
        // With w = 0.5 this is a positional light at (20, 20, -20). GL transforms the position by
        // the modelview matrix current at the call, so it has to follow gluLookAt to stay fixed in
        // the world.
        const GLfloat light[] = {10, 10, -10, 0.5f};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        const GLfloat fog[] = {0.05f, 0.05f, 0.1f, 1.0f};
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogfv(GL_FOG_COLOR, fog);
        glFogf(GL_FOG_START, 0.0f);
        glFogf(GL_FOG_END, v.fogEnd);
        glEnable(GL_FOG);
    }
};

Scene& TheScene()
{
    // Built on the first call and destroyed after main returns, so the GL context outlives each
    // ViewData made in main.
    static Scene scene;
    return scene;
}

// Everything one view needs: its frustum, what it shows and the reference
// buffer of exactly those spheres.
struct ViewData {
    const View* view;
    // Written by MakeFrustum while frustum is being initialised, so it has to stay declared above
    // frustum.
    TQ3Vector3D up;
    Frustum frustum;
    std::vector<Drawn> drawn;
    long triangles = 0;
    GLuint buffers[2] = {0, 0};
    GLsizei indexCount = 0;

    // Copies the mesh of each sphere in view into one vertex and index array, already moved to its
    // site, and uploads both. Needs the scene's GL context to be current.
    ViewData(Scene& s, const View& v)
        : view(&v),
          frustum(Scene::MakeFrustum(v, &up))
    {
        drawn = s.Visible(frustum);
        std::vector<RoidVertex> vertices;
        std::vector<unsigned int> indices;
        for (const Drawn& d : drawn) {
            const RoidMesh& m = s.resources.GetMesh(d.size, d.level);
            // Mesh indices count from the mesh's own first vertex. If 100 vertices are already
            // stored, index 5 of the next mesh becomes 105.
            const unsigned int base = static_cast<unsigned int>(vertices.size());
            // Taken by value, so moving the vertex leaves the shared mesh as it is.
            for (RoidVertex vx : m.vertices) {
                vx.x += d.pos.x;
                vx.y += d.pos.y;
                vx.z += d.pos.z;
                vertices.push_back(vx);
            }
            for (unsigned int i : m.indices)
                indices.push_back(base + i);
        }
        triangles = static_cast<long>(indices.size() / 3);
        indexCount = static_cast<GLsizei>(indices.size());
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RoidVertex), vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(unsigned int), indices.data(), GL_STATIC_DRAW);
        // With a buffer still bound, later vertex array pointers would be read as offsets into it.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
};

// The game's path over the filled sites of the frustum's box, as the world
// walks them.
void DrawGameWalk(Scene& s, ViewData& vd)
{
    Roid::RenderStart(s.resources);
    // Sites outside the frustum are handed over too, so this variant's time includes the walk and
    // the culling that DrawGame is spared.
    s.Walk(vd.frustum, [&](Roid* roid, const TQ3Vector3D& p) { roid->Render(p, vd.frustum); });
    Roid::RenderEnd(s.resources);
}

// The game's path over the asteroids already known to be in view: the cost
// of drawing alone.
void DrawGame(Scene& s, ViewData& vd)
{
    // Render records into a batch that RenderStart empties, so the three steps must keep this
    // order.
    Roid::RenderStart(s.resources);
    for (const Drawn& d : vd.drawn)
        d.roid->Render(d.pos, vd.frustum);
    Roid::RenderEnd(s.resources);
}

// One quadric-sphere display list per asteroid under a pushed, translated
// matrix.
void DrawListPerAsteroid(Scene& s, ViewData& vd)
{
    Roid::RenderStart(s.resources);
    for (const Drawn& d : vd.drawn) {
        // The push and pop keep one asteroid's translation from adding to the next one's.
        glPushMatrix();
        glTranslated(d.pos.x, d.pos.y, d.pos.z);
        glCallList(s.resources.m_ahroid[d.size][d.level]);
        glPopMatrix();
    }
    Roid::RenderEnd(s.resources);
}

// Uses the same RenderStart and RenderEnd as the other variants, so the difference in time lies in
// how the spheres are submitted. The vertices hold world positions and need no matrix of their
// own.
void DrawReference(Scene& s, ViewData& vd)
{
    Roid::RenderStart(s.resources);
    glBindBuffer(GL_ARRAY_BUFFER, vd.buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vd.buffers[1]);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The null pointer means offset 0 in the bound buffer, so the buffers are bound first.
    // RoidVertex must be exactly eight packed floats: two texture, three normal, three position.
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, nullptr);
    glDrawElements(GL_TRIANGLES, vd.indexCount, GL_UNSIGNED_INT, nullptr);
    glPopClientAttrib();
    // Has to follow the pop, which restores the bindings that were current at the push, namely
    // these two buffers.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    Roid::RenderEnd(s.resources);
}

struct Variant {
    const char* name;
    void (*draw)(Scene&, ViewData&);
    std::vector<double> ms;
};

// Nearest-rank percentile; takes a copy because it sorts. The samples must not be empty. With 120
// of them, p = 0.5 picks index 60 and p = 0.9 index 107.
double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1) + 0.5)];
}

// Walking the box, culling and choosing the level: CPU only, no GL.
double CullMicroseconds(Scene& s, ViewData& vd)
{
    const int repeats = 200;
    int count = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r)
        s.Walk(vd.frustum, [&](Roid* roid, const TQ3Vector3D& p) {
            // One Roid serves many sites, so it is moved to the present one before m_pos is
            // tested.
            roid->MoveTo(p);
            if (!vd.frustum.IsPointInside(roid->m_pos))
                return;
            // The + 1 makes level 0 count as well.
            count += s.resources.LevelOfDetail(DistSquared(vd.frustum.m_apt[4], roid->m_pos)) + 1;
        });
    const auto t1 = std::chrono::steady_clock::now();
    // Using the sum keeps the compiler from dropping the loop as dead work.
    if (count == 42)
        std::printf(" ");
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / repeats;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is no number reads as 0 and is raised to 10, which also keeps Percentile from
    // getting an empty list.
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 120;
    Scene& s = TheScene();
    {
        // What a world's construction spends on its asteroids: the shared
        // meshes and texture, then one object per filled slot (default
        // densities give about 8,400).
        const auto t0 = std::chrono::steady_clock::now();
        Roid::ReadSettings(s.resources);
        s.resources.CreateGLResources();
        const auto t1 = std::chrono::steady_clock::now();
        std::vector<Roid*> roids;
        for (int i = 0; i < 8400; ++i)
            roids.push_back(new Roid(s.resources));
        // Taken before the deletions, so those are not in the figure.
        const auto t2 = std::chrono::steady_clock::now();
        for (Roid* roid : roids)
            delete roid;
        std::printf("shared meshes and texture %.2f ms, 8400 asteroids %.2f ms\n",
                    std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    // An unset variable is replaced by text, since a null pointer must not reach %s.
    std::printf("%d x %d, LP_NUM_THREADS=%s, %d rounds; ms per frame, median / p90\n", kWidth, kHeight,
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)", rounds);
    for (const View& v : kViews) {
        ViewData vd(s, v);
        // The reference has to stay fourth: its median is read below as variants[3].
        Variant variants[] = {
            {"game, walking the box", DrawGameWalk, {}},
            {"game, in-view list", DrawGame, {}},
            {"list per asteroid", DrawListPerAsteroid, {}},
            {"reference", DrawReference, {}},
        };
        // Rounds -2 and -1 warm up the caches and the driver and are not recorded.
        for (int round = -2; round < rounds; ++round) {
            for (Variant& var : variants) {
                s.BeginFrame(v, vd.up);
                // Waits for the clear and the previous variant's work, so neither is charged to
                // this draw; the second glFinish makes the time cover the finished picture.
                glFinish();
                const auto t0 = std::chrono::steady_clock::now();
                var.draw(s, vd);
                glFinish();
                const auto t1 = std::chrono::steady_clock::now();
                if (round >= 0)
                    var.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            }
        }
        const double ref = Percentile(variants[3].ms, 0.5);
        std::printf("view %-8s asteroids %5zu triangles %7ld  cull+LOD CPU %.0f us\n", v.name, vd.drawn.size(),
                    vd.triangles, CullMicroseconds(s, vd));
        for (Variant& var : variants) {
            const double median = Percentile(var.ms, 0.5);
            std::printf("  %-24s %8.2f / %8.2f   x %.3f of reference\n", var.name, median, Percentile(var.ms, 0.9),
                        median / ref);
        }
        // Checked once per view, outside the timed spans. An error is printed but does not change
        // the exit code.
        if (glGetError() != GL_NO_ERROR)
            std::printf("  GL error\n");
    }
    return 0;
}
