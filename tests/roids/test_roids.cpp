// SPDX-License-Identifier: MIT
#include "gfx/GLError.h"
#include "roids/Roid.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "RoidFixture.h"
#include "core/Game.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "math/util.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

namespace {

const float kNoHit = -12345.0f;

TEST_F(Roids, PathIntersectionCases)
{
    Roid roid(Resources());
    roid.SetSize(0.5f);
    roid.MoveTo({0, 0, -10});
    struct Case {
        const char* what;
        TQ3Vector3D start, end;
        float radius;
        bool hit;
        float t;
        TQ3Vector3D point;
    } cases[] = {
        {"hit far beyond the step", {0, 0, 0}, {0, 0, -1}, 0.1f, true, 9.4f, {0, 0, -9.4f}},
        {"asteroid behind the start", {0, 0, 0}, {0, 0, 1}, 0.1f, false, 0, {}},
        {"start at the centre: exit ahead", {0, 0, -10}, {0, 0, -11}, 0.1f, true, 0.6f, {0, 0, -10.6f}},
        {"inside, moving away", {0, 0, -9.7f}, {0, 0, 0}, 0.1f, true, 0.3f, {0, 0, -9.4f}},
        {"grazing at exactly R", {0.5f, 0, 0}, {0.5f, 0, -1}, 0.0f, true, 10.0f, {0.5f, 0, -10}},
        {"passing beside", {0.7f, 0, 0}, {0.7f, 0, -1}, 0.1f, false, 0, {}},
        {"no motion, outside", {0, 0, -8}, {0, 0, -8}, 0.1f, false, 0, {}},
        // Direction is zero: t = sqrt(R^2 - lsq) and the point is the start.
        {"no motion, inside", {0, 0.3f, -10}, {0, 0.3f, -10}, 0.2f, true, 0.6324555f, {0, 0.3f, -10}},
        {"on the surface, moving away", {0, 0, -9.5f}, {0, 0, 0}, 0.0f, true, 0.0f, {0, 0, -9.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQ3Vector3D point{kNoHit, kNoHit, kNoHit};
        float t = kNoHit;
        EXPECT_EQ(roid.ComputePathIntersection(c.start, c.end, c.radius, &point, &t), c.hit);
        if (c.hit) {
            EXPECT_NEAR(t, c.t, 1e-4f);
            EXPECT_NEAR(point.x, c.point.x, 1e-4f);
            EXPECT_NEAR(point.y, c.point.y, 1e-4f);
            EXPECT_NEAR(point.z, c.point.z, 1e-4f);
        } else {
            EXPECT_EQ(t, kNoHit);
            EXPECT_EQ(point.x, kNoHit);
        }
    }
}

TEST_F(Roids, SizeClassesAndRadii)
{
    Roid::ReadSettings(Resources());
    const float expected[4] = {0.1f, 0.26666667f, 0.43333333f, 0.6f};
    bool seen[4] = {};
    std::vector<Roid*> roids;
    for (int i = 0; i < 64; ++i) {
        Roid* roid = new Roid(Resources());
        ASSERT_GE(roid->m_iSize, 0);
        ASSERT_LT(roid->m_iSize, 4);
        EXPECT_NEAR(roid->m_radius, expected[roid->m_iSize], 1e-6f);
        seen[roid->m_iSize] = true;
        roids.push_back(roid);
    }
    for (bool s : seen)
        EXPECT_TRUE(s);
    for (Roid* roid : roids)
        delete roid;

    GameSettings::SetFloatParam(SettingKey::kAsteroidsMaxR, 0.1f); // equal to the minimum
    Roid::ReadSettings(Resources());                               // as the next world does
    for (int i = 0; i < 8; ++i) {
        Roid roid(Resources());
        EXPECT_EQ(roid.m_iSize, 0);
        EXPECT_FLOAT_EQ(roid.m_radius, 0.1f);
    }
    GameSettings::SetFloatParam(SettingKey::kAsteroidsMaxR, 0.6f);
}

TEST_F(Roids, LevelOfDetailByDistanceFromApex)
{
    Roid::ReadSettings(Resources());
    struct Case {
        float distance;
        int level;
    } cases[] = {{0, 0}, {29.99f, 0}, {30, 1}, {54.9f, 1}, {55, 2}, {80, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Resources().LevelOfDetail(c.distance * c.distance), c.level) << c.distance;

    // The far threshold is tested first.
    GameSettings::SetFloatParam(SettingKey::kLODDistMedium, 60.0f);
    Roid::ReadSettings(Resources());
    EXPECT_EQ(Resources().LevelOfDetail(55.0f * 55.0f), 2);
    EXPECT_EQ(Resources().LevelOfDetail(54.0f * 54.0f), 0);
    GameSettings::SetFloatParam(SettingKey::kLODDistMedium, 30.0f);
    Roid::ReadSettings(Resources());
}

TEST_F(Roids, RenderCullsByCentreOnly)
{
    Roid::ReadSettings(Resources());
    Roid roid(Resources());
    roid.SetSize(0.6f);
    const TQ3Vector3D eye{0, 0, 0}, forward{0, 0, -1}, up{0, 1, 0};
    const Frustum frustum(kFieldOfViewRadians, 1.0f, &eye, &forward, &up, 40.0f);
    Roid::RenderStart(Resources());
    EXPECT_TRUE(roid.Render({0, 0, -10}, frustum));
    EXPECT_FLOAT_EQ(roid.m_pos.z, -10);
    // Behind the eye by less than the radius: the sphere would show, the
    // centre is outside.
    EXPECT_FALSE(roid.Render({0, 0, 0.3f}, frustum));
    EXPECT_FLOAT_EQ(roid.m_pos.z, 0.3f); // moved even when not drawn
    EXPECT_FALSE(roid.Render({0, 0, -41.1f}, frustum));
    Roid::RenderEnd(Resources());
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Roids, RebuildingKeepsOneSetOfResources)
{
    for (int smoothness : {5, 7, 9, 1}) {
        GameSettings::SetIntParam(SettingKey::kAsteroidsSmoothness, smoothness);
        std::vector<GLuint> names;
        {
            RoidResources resources;
            Roid::ReadSettings(resources);
            resources.CreateGLResources();
            Roid::ReadSettings(resources); // replaces, deleting the previous set first
            resources.CreateGLResources();
            ASSERT_TRUE(resources.m_fGotSettings);
            EXPECT_TRUE(glIsTexture(resources.m_texture)) << smoothness;
            for (auto& row : resources.m_ahroid)
                for (GLuint list : row) {
                    EXPECT_TRUE(glIsList(list));
                    names.push_back(list);
                }
            EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR)) << smoothness;
            {
                Roid a(resources), b(resources);
            }
            // Asteroids going away leave the set to the world that has it.
            EXPECT_TRUE(resources.m_fGotSettings);
            EXPECT_TRUE(glIsList(names.back()));
        }
        // ... and the world going away releases it.
        for (GLuint list : names)
            EXPECT_FALSE(glIsList(list));
        RoidResources fresh;
        Roid c(fresh); // the next world's first asteroid reads the settings afresh
        EXPECT_TRUE(fresh.m_fGotSettings);
        // ... but makes no GL objects: those wait for the first draw.
        EXPECT_FALSE(fresh.m_fGotGLResources);
        EXPECT_EQ(fresh.m_texture, 0u);
        EXPECT_EQ(fresh.m_ahroid[3][2], 0u);
        Roid::RenderStart(fresh);
        Roid::RenderEnd(fresh);
        EXPECT_TRUE(glIsList(fresh.m_ahroid[3][2]));
    }
    GameSettings::SetIntParam(SettingKey::kAsteroidsSmoothness, 7);
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

namespace {

struct Placement {
    Roid* proid;
    int size;
    TQ3Vector3D pos;
};

enum class DrawBy { kRender, kLists };

// Draws the placements in the game's GL state, through Roid::Render or one
// sphere list per asteroid, and returns the picture.
std::vector<unsigned char> DrawScene(RoidResources& resources, DrawBy by, const std::vector<Placement>& placed,
                                     int expectDrawn)
{
    const int w = 64, h = 64;
    GameSetFixedGLState();
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, 1.0, kNearClipDistance, kFarClipDistance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat light[] = {10, 10, 10, 0.5f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);

    const TQ3Vector3D eye{0, 0, 1}, forward{0, 0, -1}, up{0, 1, 0};
    const Frustum frustum(kFieldOfViewRadians, 1.0f, &eye, &forward, &up, 80.0f);
    Roid::RenderStart(resources);
    int drawn = 0;
    for (const Placement& p : placed) {
        p.proid->m_iSize = p.size;
        if (by == DrawBy::kRender) {
            drawn += p.proid->Render(p.pos, frustum);
        } else if (frustum.IsPointInside(p.pos)) {
            ++drawn;
            glPushMatrix();
            glTranslated(p.pos.x, p.pos.y, p.pos.z);
            glCallList(
                resources.m_ahroid[p.size][resources.LevelOfDetail(DistSquared(frustum.m_apt[Frustum::kEye], p.pos))]);
            glPopMatrix();
        }
    }
    Roid::RenderEnd(resources);
    EXPECT_EQ(drawn, expectDrawn);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    GLint boundBuffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    EXPECT_EQ(boundBuffer, 0);
    std::vector<unsigned char> pixels(w * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
    return pixels;
}

// The same picture up to rounding: a few edge pixels may flip, colours
// differ by little on average.
void ExpectSamePicture(const std::vector<unsigned char>& game, const std::vector<unsigned char>& lists, int minLit)
{
    int lit = 0, coverageDiffers = 0;
    long colourDiff = 0;
    for (size_t i = 0; i < game.size(); i += 4) {
        const bool a = game[i] | game[i + 1] | game[i + 2];
        const bool b = lists[i] | lists[i + 1] | lists[i + 2];
        lit += a;
        coverageDiffers += a != b;
        for (int c = 0; c < 3; ++c)
            colourDiff += std::abs(game[i + c] - lists[i + c]);
    }
    EXPECT_GT(lit, minLit);
    EXPECT_LE(coverageDiffers, 4);
    EXPECT_LT(static_cast<double>(colourDiff) / (lit * 3), 2.0);
}

// One asteroid object moved about, at all three levels, at places off any
// lattice site; the last is behind the eye.
std::vector<Placement> LoosePlacements(Roid* proid)
{
    return {{proid, 3, {-0.6f, 0.4f, -3}}, {proid, 1, {0.5f, -0.3f, -2.5f}}, {proid, 2, {0.8f, 0.8f, -5}},
            {proid, 3, {-2, -2, -10}},     {proid, 3, {6, 5, -36}},          {proid, 3, {-12, 8, -60}},
            {proid, 0, {0, 0, 3}}};
}

// A field-like scene: asteroids at whole-number sites of several blocks,
// some of them drawn again further on, as the field repeats block by block.
struct LatticeScene {
    std::vector<std::unique_ptr<Roid>> roids;
    std::vector<Placement> placed;
    int cInView = 0;

    explicit LatticeScene(RoidResources& resources)
    {
        for (int i = 0; i < 12; ++i)
            roids.push_back(std::make_unique<Roid>(resources));
        for (int i = 0; i < 12; ++i) {
            const TQ3Vector3D site{float(i % 3 - 1), float((i / 3) % 2), float(-3 - 2 * i)};
            placed.push_back({roids[i].get(), i % 4, site});
            // The same object again a block or two deeper, at coarser levels.
            if (i % 3 == 0)
                placed.push_back({roids[i].get(), i % 4, {site.x, site.y, site.z - 16}});
            if (i % 4 == 1)
                placed.push_back({roids[i].get(), i % 4, {site.x, site.y, site.z - 32}});
        }
        cInView = int(placed.size());
    }
};

TEST_F(Roids, RenderDrawsWhatTheSphereListsDraw)
{
    for (bool fBuffers : {true, false}) {
        SCOPED_TRACE(fBuffers ? "static buffers" : "client arrays");
        Resources().AllowBufferObjects(fBuffers);
        Roid::ReadSettings(Resources());
        {
            Roid roid(Resources());
            const std::vector<Placement> loose = LoosePlacements(&roid);
            const std::vector<unsigned char> game = DrawScene(Resources(), DrawBy::kRender, loose, 6);
            EXPECT_EQ(Resources().DrawsFromBufferObjects(), fBuffers);
            ExpectSamePicture(game, DrawScene(Resources(), DrawBy::kLists, loose, 6), 400);
        }
        Roid::ReadSettings(Resources());
        LatticeScene lattice(Resources());
        {
            // A batch left without its end (a walk timed on its own) must
            // not leave asteroids believing they have their copies.
            const TQ3Vector3D eye{0, 0, 1}, forward{0, 0, -1}, up{0, 1, 0};
            const Frustum frustum(kFieldOfViewRadians, 1.0f, &eye, &forward, &up, 80.0f);
            Roid::RenderStart(Resources());
            for (const Placement& p : lattice.placed)
                p.proid->Render(p.pos, frustum);
        }
        // The first frame makes each asteroid's copy, the second draws from it.
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            const std::vector<unsigned char> game =
                DrawScene(Resources(), DrawBy::kRender, lattice.placed, lattice.cInView);
            ExpectSamePicture(game, DrawScene(Resources(), DrawBy::kLists, lattice.placed, lattice.cInView), 150);
        }
        // Off its site the object is still drawn where asked.
        std::vector<Placement> moved = lattice.placed;
        for (Placement& p : moved)
            p.pos.x += 0.25f;
        ExpectSamePicture(DrawScene(Resources(), DrawBy::kRender, moved, lattice.cInView),
                          DrawScene(Resources(), DrawBy::kLists, moved, lattice.cInView), 150);
    }
}

} // namespace
