// SPDX-License-Identifier: MIT
// The world's drawing on a real GL context (llvmpipe): whole frames, where the
// sky, asteroids and the gate land, the culling walk, and the cockpit.
#include "support/RenderTestSupport.h"

#include "gfx/GLError.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <set>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/Game.h"
#include "text/Overlay.h"
#include "text/StringTexture.h"
#include "math/Plane.h"
#include "math/qmath.h"
#include "math/util.h"
#include "sys/Resources.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/OffscreenGL.h"
#include "support/TestFolders.h"
#include "race/GhostPath.h"
#include "world/Camera.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"
#include "world/Cockpit.h"
#include "world/Universe.h"
#include "world/Waypoint.h"

using rendertest::AimShip;
using rendertest::Frame;
using rendertest::ReadFrame;
using rendertest::Rgb;
using rendertest::ViewFrustum;

namespace {

const TQ3Vector3D kStart = {-10.0f, -10.0f, -10.0f};
const TQ3Vector3D kOrigin = {0.0f, 0.0f, 0.0f};

// Where a world point lands in the window after the last frame's matrices.
bool ProjectToWindow(const TQ3Vector3D& p, double* px, double* py)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double z;
    return gluProject(p.x, p.y, p.z, model, projection, viewport, px, py, &z) == GL_TRUE;
}

struct DiffRegion {
    int count = 0;
    double cx = 0.0, cy = 0.0; // centroid, GL window pixels
};

DiffRegion Differences(const Frame& a, const Frame& b, int threshold = 12)
{
    DiffRegion region;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > threshold) {
                ++region.count;
                region.cx += x;
                region.cy += y;
            }
        }
    if (region.count > 0) {
        region.cx /= region.count;
        region.cy /= region.count;
    }
    return region;
}

// Pixel bounds of the pixels that match a colour in `with` but not in `without`.
struct Box {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

template <typename Match> Box NewPixels(const Frame& with, const Frame& without, Match match)
{
    Box box;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (match(with.At(x, y)) && !match(without.At(x, y))) {
                ++box.count;
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
    return box;
}

// The pixels that hold scene geometry (the sky writes no depth).
struct Shape {
    int count = 0;
    double cx = 0.0, cy = 0.0; // centroid, GL window pixels
};

// Within `reach` pixels of (cx, cy).
Shape GeometryShape(const std::vector<float>& depth, int width, int height, double cx, double cy, double reach)
{
    Shape shape;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (depth[static_cast<size_t>(y) * width + x] < 1.0f && std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= reach) {
                ++shape.count;
                shape.cx += x + 0.5;
                shape.cy += y + 0.5;
            }
    if (shape.count > 0) {
        shape.cx /= shape.count;
        shape.cy /= shape.count;
    }
    return shape;
}

Shape GeometryShape(int width, int height)
{
    return GeometryShape(rendertest::ReadDepth(width, height), width, height, 0.0, 0.0, 1e9);
}

void ClearCircle(std::vector<float>* pdepth, int width, int height, double cx, double cy, double reach)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= reach)
                (*pdepth)[static_cast<size_t>(y) * width + x] = 1.0f;
}

bool IsThrottleRed(const Rgb& p) { return p.r > 220 && p.g > 30 && p.g < 80 && p.b > 30 && p.b < 80; }

bool IsReadoutText(const Rgb& p) { return p.b > 180 && p.r > 120 && p.b > p.r + 25 && std::abs(p.r - p.g) < 20; }

// A store of our own, so a test that changes a setting never touches the
// player's, however the tests are run; removed at the end.
class PrivateSettingsEnvironment : public ::testing::Environment {
public:
    // Registered during the first test, so the store is made right here.
    PrivateSettingsEnvironment()
        : m_pstore(std::make_unique<PrivateSettingsStore>())
    {}
    void TearDown() override { m_pstore.reset(); }

private:
    std::unique_ptr<PrivateSettingsStore> m_pstore;
};

class WorldRender : public ::testing::Test {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;
    static constexpr int kMaxHeight = 720;

    void SetUp() override
    {
        // Views of other sizes are drawn into the lower-left part.
        m_pgl = std::make_unique<OffscreenGL>(kWidth, kMaxHeight);
        ASSERT_TRUE(m_pgl->IsValid());
        static bool fSettings = false;
        if (!fSettings) {
            ::testing::AddGlobalTestEnvironment(new PrivateSettingsEnvironment);
            GameSettings::Initialize();
            fSettings = true;
        }
        GameSetFixedGLState();
        m_pcaught = std::make_unique<rendertest::GLErrorCatcher>();
        m_puniverse = std::make_unique<Universe>(1234u);
    }

    void TearDown() override
    {
        m_puniverse.reset();
        if (m_pcaught != nullptr)
            m_pcaught->ExpectNone();
        m_pcaught.reset();
        m_pgl.reset();
    }

    Frame RenderFrame(int width = kWidth, int height = kHeight)
    {
        m_puniverse->Render(width, height);
        glFinish();
        return ReadFrame(width, height);
    }

    // An empty field with one asteroid at the site.
    Roid* LoneAsteroid(int x, int y, int z)
    {
        m_puniverse->ClearField();
        const int layer = Universe::CoordToDensity(std::min(x, std::min(y, z)));
        return m_puniverse->SetFieldSlot(x % 16, y % 16, z % 16, layer, std::make_unique<Roid>(m_puniverse.get()));
    }

    std::unique_ptr<OffscreenGL> m_pgl;
    std::unique_ptr<rendertest::GLErrorCatcher> m_pcaught;
    std::unique_ptr<Universe> m_puniverse;
};

// The next free texture, list and buffer names. Names come out in sequence,
// so a name made between two probes shows as a gap.
struct GLNames {
    GLuint texture, list, buffer;
};

GLNames NextGLNames()
{
    GLNames names;
    glGenTextures(1, &names.texture);
    names.list = glGenLists(1);
    glGenBuffers(1, &names.buffer);
    glDeleteTextures(1, &names.texture);
    glDeleteLists(names.list, 1);
    glDeleteBuffers(1, &names.buffer);
    return names;
}

TEST_F(WorldRender, BuildingAndTickingAWorldMakesNoGLObjects)
{
    const GLNames before = NextGLNames();
    m_puniverse.reset();
    m_puniverse = std::make_unique<Universe>();
    m_puniverse->PlayerWantsToGo(1.0f);
    for (int i = 0; i < 50; ++i)
        m_puniverse->Tick(0.02);
    m_puniverse.reset();
    const GLNames after = NextGLNames();
    EXPECT_EQ(after.texture, before.texture + 1);
    EXPECT_EQ(after.list, before.list + 1);
    EXPECT_EQ(after.buffer, before.buffer + 1);
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));

    // The probe itself notices a name made in between.
    GLuint texture;
    glGenTextures(1, &texture);
    EXPECT_GT(NextGLNames().texture, after.texture + 1);
    glDeleteTextures(1, &texture);
}

TEST_F(WorldRender, AWorldMakesItsGLResourcesWithItsFirstFrame)
{
    // Built and ticked: nothing of GL exists yet, which is what lets the
    // simulation run with no context at all.
    m_puniverse->Tick(1.5);
    EXPECT_FALSE(m_puniverse->GetRoidResources().m_fGotGLResources);
    EXPECT_EQ(m_puniverse->GetRoidResources().m_texture, 0u);
    EXPECT_EQ(m_puniverse->GetRoidResources().m_ahroid[0][0], 0u);
    EXPECT_EQ(m_puniverse->GetStarfieldTexture(), 0u);
    EXPECT_EQ(m_puniverse->GetCockpit().GetTimerOverlay()->GetTexture()->texName(), 0u);
    EXPECT_EQ(m_puniverse->GetCockpit().GetDistanceOverlay()->GetTexture()->texName(), 0u);

    RenderFrame();
    EXPECT_TRUE(glIsTexture(m_puniverse->GetStarfieldTexture()));
    EXPECT_TRUE(glIsTexture(m_puniverse->GetRoidResources().m_texture));
    EXPECT_TRUE(glIsList(m_puniverse->GetRoidResources().m_ahroid[0][0]));
    EXPECT_TRUE(glIsTexture(m_puniverse->GetCockpit().GetDistanceOverlay()->GetTexture()->texName()));
    EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WorldRender, AMissingStarfieldImageLeavesTheSkyDark)
{
    // A data folder without images: the sky must not turn white, or the
    // menus' pale text over it could not be read. The first frame loads it.
    std::unique_ptr<Universe> puniverse;
    {
        const PrivateDataFolder noImages({});
        puniverse = std::make_unique<Universe>();
        puniverse->ClearField();
        puniverse->SetCockpitVisible(false);
        puniverse->Render(64, 64);
    }

    GLubyte corners[2][4] = {};
    glReadPixels(0, 63, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[0]);
    glReadPixels(63, 63, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corners[1]);
    for (const GLubyte* pixel : corners)
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_LT(pixel[channel], 64) << "channel " << channel;
}

TEST_F(WorldRender, FramesDrawWithoutGLErrorsFromEveryKindOfView)
{
    rendertest::GLErrorCatcher errors;
    ASSERT_TRUE(errors.IsActive());
    struct Case {
        const char* name;
        TQ3Vector3D pos, target;
        int width, height;
        bool fAsteroids; // some asteroid is drawn
    };
    const Case cases[] = {
        {"start view", kStart, kOrigin, kWidth, kHeight, true},
        {"deep inside", {60, 60, 60}, {61, 61, 61}, kWidth, kHeight, true},
        {"looking away from the field", kStart, {-20, -20, -20}, kWidth, kHeight, false},
        {"a view with no height", kStart, kOrigin, kWidth, 0, false},
        {"a tall narrow view", {30, 30, 30}, {31, 30, 31}, 90, 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimShip(m_puniverse.get(), c.pos, c.target);
        for (bool fCockpit : {true, false}) {
            m_puniverse->SetCockpitVisible(fCockpit);
            m_puniverse->Render(c.width, c.height);
            glFinish();
            EXPECT_EQ(errors.Errors().size(), 0u) << (errors.Errors().empty() ? "" : errors.Errors()[0]);
            errors.Clear();
        }
        EXPECT_EQ(m_puniverse->GetRoidsDrawnLastFrame() > 0, c.fAsteroids);
        if (!c.fAsteroids) {
            EXPECT_EQ(m_puniverse->GetSitesVisitedLastFrame(), 0);
        }
    }
}

TEST_F(WorldRender, SkySurroundsTheViewBehindEverything)
{
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    m_puniverse->SetCockpitVisible(false);
    const Frame frame = RenderFrame();
    // Stars in every quadrant; the frame is cleared to black, so they are sky.
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx) {
            int bright = 0;
            for (int y = qy * kHeight / 2; y < (qy + 1) * kHeight / 2; ++y)
                for (int x = qx * kWidth / 2; x < (qx + 1) * kWidth / 2; ++x) {
                    const Rgb p = frame.At(x, y);
                    if (p.r + p.g + p.b > 150)
                        ++bright;
                }
            EXPECT_GT(bright, 5) << "quadrant " << qx << "," << qy;
        }
}

TEST_F(WorldRender, TheStarfieldIsSampledNearestOnlyWhereATexelCoversAboutAPixel)
{
    // At 360 rows a texel is under half a pixel: nearest would shimmer. At
    // 720 it is near one pixel, and nearest must look as linear does. Back
    // at 360 the choice follows the size.
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    m_puniverse->SetCockpitVisible(false);
    const struct {
        int height;
        GLint filter;
    } kCases[] = {{360, GL_LINEAR}, {720, GL_NEAREST}, {360, GL_LINEAR}};
    for (const auto& c : kCases) {
        const Frame chosen = RenderFrame(kWidth, c.height);
        glBindTexture(GL_TEXTURE_2D, m_puniverse->GetStarfieldTexture());
        GLint minFilter = 0, magFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
        EXPECT_EQ(minFilter, c.filter) << c.height << " rows";
        EXPECT_EQ(magFilter, c.filter) << c.height << " rows";
        if (c.filter != GL_NEAREST)
            continue;
        // The choice stands until the size changes, so linear set here holds.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const Frame linear = RenderFrame(kWidth, c.height);
        EXPECT_LT(Differences(chosen, linear, 24).count, kWidth * c.height / 20) << "visibly unlike linear";
        EXPECT_GT(Differences(chosen, linear, 24).count, 0) << "the filter did not change";
    }
}

TEST_F(WorldRender, AsteroidsAppearAtTheirSitesAndNowhereElse)
{
    m_puniverse->SetCockpitVisible(false);
    // Copies hidden behind nearer ones would be left out.
    m_puniverse->SetHiddenRoidsSkipped(false);
    AimShip(m_puniverse.get(), kStart, kOrigin);
    m_puniverse->GetWaypoint()->SetPos(-40.0f, -40.0f, -40.0f); // out of the way
    m_puniverse->ClearField();
    const Frame empty = RenderFrame();
    const Frustum frustum = ViewFrustum(*m_puniverse, (float)kWidth / kHeight);
    const std::vector<float> noDepth(static_cast<size_t>(kWidth) * kHeight, 1.0f);

    // One block slot, on the line of sight and off to one side; the slot
    // repeats every 16 sites through its layer, and every copy in view shows.
    const int slots[][3] = {{2, 2, 2}, {0, 9, 3}};
    for (const auto& slot : slots) {
        SCOPED_TRACE(testing::Message() << "slot " << slot[0] << "," << slot[1] << "," << slot[2]);
        Roid* proid = LoneAsteroid(slot[0], slot[1], slot[2]);
        const float radius = proid->m_radius;
        const Frame frame = RenderFrame();
        std::vector<float> depth = rendertest::ReadDepth(kWidth, kHeight);

        int cExpected = 0;
        for (int a = 0; a < 4; ++a)
            for (int b = 0; b < 4; ++b)
                for (int c = 0; c < 4; ++c) {
                    const int x = slot[0] + 16 * a, y = slot[1] + 16 * b, z = slot[2] + 16 * c;
                    const TQ3Vector3D site = {(float)x, (float)y, (float)z};
                    if (std::min(x, std::min(y, z)) >= 16 || !frustum.IsPointInside(site))
                        continue;
                    ++cExpected;
                    double sx, sy, rx, ry;
                    ASSERT_TRUE(ProjectToWindow(site, &sx, &sy));
                    // The disc's size on screen: a point one radius off the
                    // centre, across the line of sight.
                    TQ3Vector3D rim, offset;
                    Vector3D_Scale(&m_puniverse->GetCamera()->m_up, radius, &offset);
                    Vector3D_Add(&site, &offset, &rim);
                    ASSERT_TRUE(ProjectToWindow(rim, &rx, &ry));
                    const double pixelRadius = std::hypot(rx - sx, ry - sy);
                    const Shape disc = GeometryShape(depth, kWidth, kHeight, sx, sy, 1.5 * pixelRadius + 2.0);
                    const double area = kPi * pixelRadius * pixelRadius;
                    // Off the view's axis the perspective stretches a disc.
                    ClearCircle(&depth, kWidth, kHeight, sx, sy, 1.5 * pixelRadius + 2.0);
                    // Far copies are coarse polyhedra; copies at the frame's
                    // edge are cut: only their place is accounted for.
                    const bool fFine = DistSquared(frustum.m_apt[Frustum::kEye], site) <
                                       m_puniverse->GetRoidResources().m_lodDistMedium;
                    if (!fFine || sx < pixelRadius || sy < pixelRadius || sx > kWidth - pixelRadius ||
                        sy > kHeight - pixelRadius)
                        continue;
                    SCOPED_TRACE(testing::Message() << "site " << x << "," << y << "," << z);
                    ASSERT_GT(disc.count, 0);
                    EXPECT_NEAR(disc.cx, sx, 1.0);
                    EXPECT_NEAR(disc.cy, sy, 1.0);
                    // A sphere of few facets covers a little less than its disc.
                    EXPECT_GT(disc.count, 0.75 * area - 2.0);
                    EXPECT_LT(disc.count, 1.05 * area + 4.0);
                    if (x == slot[0] && y == slot[1] && z == slot[2]) {
                        // Drawn in colour over the sky, not just into the depth.
                        EXPECT_GT(Differences(frame, empty).count, 0.3 * area);
                    }
                }
        EXPECT_EQ(m_puniverse->GetRoidsDrawnLastFrame(), cExpected);
        EXPECT_GT(cExpected, 1);
        EXPECT_EQ(GeometryShape(depth, kWidth, kHeight, 0, 0, 1e9).count, 0) << "geometry elsewhere";
    }
}

TEST_F(WorldRender, GateAppearsAtItsPlaceAndOnlyInsideTheView)
{
    m_puniverse->SetCockpitVisible(false);
    m_puniverse->ClearField();
    AimShip(m_puniverse.get(), kStart, kOrigin);
    Waypoint* pgate = m_puniverse->GetWaypoint();
    pgate->SetPos(-20.0f, -20.0f, -20.0f); // behind the ship
    const Frame without = RenderFrame();
    EXPECT_EQ(GeometryShape(kWidth, kHeight).count, 0);

    const TQ3Vector3D places[] = {{-5.0f, -5.0f, -5.0f}, {-4.0f, -6.5f, -5.0f}};
    for (const TQ3Vector3D& place : places) {
        pgate->SetPos(place);
        const Frame frame = RenderFrame();
        const Shape shape = GeometryShape(kWidth, kHeight);
        double gx, gy;
        ASSERT_TRUE(ProjectToWindow(place, &gx, &gy));
        ASSERT_GT(shape.count, 50);
        EXPECT_NEAR(shape.cx, gx, 2.0);
        EXPECT_NEAR(shape.cy, gy, 2.0);
        // Unlit vertex colours, bright against the sky.
        EXPECT_GT(Differences(frame, without).count, shape.count / 2);
    }
}

// The gate marker's bracket stands where GL puts the gate, at any view size.
TEST_F(WorldRender, GateMarkerStandsWhereTheGateIsDrawn)
{
    m_puniverse->ClearField();
    AimShip(m_puniverse.get(), kStart, kOrigin);
    const TQ3Vector3D places[] = {{-5.0f, -5.0f, -5.0f}, {-4.5f, -5.8f, -5.0f}, {-5.6f, -4.5f, -5.4f}};
    for (const TQ3Vector3D& place : places) {
        m_puniverse->GetWaypoint()->SetPos(place);
        for (const auto& size : {std::make_pair(kWidth, kHeight), std::make_pair(480, 640)}) {
            RenderFrame(size.first, size.second);
            GateMarkerPlace marker;
            m_puniverse->GetGateMarkerPlace(size.first, size.second, &marker);
            double gx, gy;
            ASSERT_TRUE(ProjectToWindow(place, &gx, &gy));
            ASSERT_TRUE(marker.fOnScreen);
            EXPECT_NEAR(marker.x, gx, 0.5);
            EXPECT_NEAR(marker.y, size.second - gy, 0.5) << "marker y runs downward";
        }
    }
}

// The ghost blends over what lies behind it and writes no depth, so stars
// and rocks show through it and nothing behind it is hidden.
TEST_F(WorldRender, GhostIsTranslucentAndWritesNoDepth)
{
    m_puniverse->ClearField();
    m_puniverse->SetCockpitVisible(false);
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20}); // the sky alone
    const Frame sky = RenderFrame();
    const std::vector<float> depthBefore = rendertest::ReadDepth(kWidth, kHeight);
    glDisable(GL_BLEND); // as a drawing part before it might leave it
    TQ3Vector3D facing;
    m_puniverse->GetCamera()->GetFacingNormal(&facing);
    const TQ3Vector3D pos = {kStart.x + 3 * facing.x, kStart.y + 3 * facing.y, kStart.z + 3 * facing.z};
    DrawGhost(pos, 30.0f);
    glFinish();
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "its blending is its own";
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    const Frame withGhost = ReadFrame(kWidth, kHeight);
    EXPECT_EQ(rendertest::ReadDepth(kWidth, kHeight), depthBefore);
    int cGhost = 0, cSeeThrough = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = sky.At(x, y), b = withGhost.At(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            ++cGhost;
            // 55 % of its pale blue over 45 % of the sky behind it.
            const int expected[3] = {int(0.45 * a.r + 0.55 * 0.6 * 255), int(0.45 * a.g + 0.55 * 0.9 * 255),
                                     int(0.45 * a.b + 0.55 * 255)};
            if (std::abs(b.r - expected[0]) <= 3 && std::abs(b.g - expected[1]) <= 3 &&
                std::abs(b.b - expected[2]) <= 3)
                ++cSeeThrough;
        }
    EXPECT_GT(cGhost, 200);
    EXPECT_GT(cSeeThrough, cGhost * 9 / 10);

    // Near the ship it fades out, so it never fills the view.
    const float fades[][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.5f, 0.5f}, {4.0f, 1.0f}, {50.0f, 1.0f}};
    for (const auto& f : fades)
        EXPECT_FLOAT_EQ(GhostFade(f[0]), f[1]) << f[0];
}

// The walk the frame uses must draw exactly what a walk over the whole
// bounding box would: compare the two over many views.
TEST_F(WorldRender, ClippedWalkDrawsExactlyTheSitesOfTheWholeBoundingBox)
{
    typedef std::tuple<int, int, int> Site;
    struct Collect {
        const Frustum* pfrustum;
        std::set<Site> inside;
        static void Visit(Roid*, const TQ3Vector3D& site, void* pcontext)
        {
            Collect* p = static_cast<Collect*>(pcontext);
            if (p->pfrustum->IsPointInside(site))
                p->inside.insert(Site((int)site.x, (int)site.y, (int)site.z));
        }
    };
    auto wholeBox = [this](const Frustum& frustum, long* pcSites) {
        std::set<Site> inside;
        *pcSites = rendertest::WalkWholeBoundingBox(*m_puniverse, frustum, [&](Roid*, const TQ3Vector3D& site) {
            if (frustum.IsPointInside(site))
                inside.insert(Site((int)site.x, (int)site.y, (int)site.z));
        });
        return inside;
    };

    struct View {
        TQ3Vector3D pos, target;
        float aspect;
    };
    std::vector<View> views = {
        {kStart, kOrigin, 16.0f / 9.0f},
        {{60, 60, 60}, {61, 61, 61}, 16.0f / 9.0f},
        {{110, 110, 110}, {111, 111, 111}, 16.0f / 9.0f},
        {{5, 5, 5}, {5, 5, 0}, 1.0f}, // straight along an axis
        {{20, 3, 7}, {20, 30, 7}, 0.5f},
        {{-3, -3, -3}, {-10, -10, -10}, 1.5f}, // looking away
    };
    FieldRandom random(99);
    for (int i = 0; i < 40; ++i) {
        const TQ3Vector3D pos = {-20.0f + 160.0f * Rand(random), -20.0f + 160.0f * Rand(random),
                                 -20.0f + 160.0f * Rand(random)};
        const TQ3Vector3D target = {pos.x + Rand(random) - 0.5f, pos.y + Rand(random) - 0.5f,
                                    pos.z + Rand(random) - 0.5f};
        views.push_back(View{pos, target, 0.4f + 3.0f * Rand(random)});
    }

    // A full field makes every site count; the default one is the game's.
    for (bool fFull : {true, false}) {
        if (fFull)
            m_puniverse->FillField(1.0f, 1.0f);
        else
            m_puniverse->FillField(0.01f, 0.5f);
        for (size_t i = 0; i < views.size(); ++i) {
            SCOPED_TRACE(testing::Message() << (fFull ? "full" : "default") << " field, view " << i);
            AimShip(m_puniverse.get(), views[i].pos, views[i].target);
            const Frustum frustum = ViewFrustum(*m_puniverse, views[i].aspect);
            long cBoxSites = 0;
            const std::set<Site> expected = wholeBox(frustum, &cBoxSites);
            Collect collect{&frustum, {}};
            const int cVisited = m_puniverse->VisitSitesInView(frustum, &Collect::Visit, &collect);
            EXPECT_EQ(collect.inside, expected);
            EXPECT_LE(cVisited, cBoxSites);
            if (i == 0) { // from the start the view fills little of its box
                EXPECT_LT(cVisited, cBoxSites / 3);
            }
        }
    }
}

TEST_F(WorldRender, FogEndFollowsTheDepthIntoTheField)
{
    const float high = m_puniverse->GetFogEndHigh();
    const float low = m_puniverse->GetFogEndLow();
    struct Case {
        TQ3Vector3D pt;
        float expected;
    };
    const Case cases[] = {
        {{-10, -10, -10}, high}, {{0, 50, 50}, high},   {{50, -1, 50}, high}, {{24, 30, 100}, 0.5f * (high + low)},
        {{48, 48, 48}, low},     {{60, 1000, 70}, low},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(m_puniverse->PointToFrustumDepth(c.pt), c.expected) << c.pt.x << "," << c.pt.y << "," << c.pt.z;
}

TEST_F(WorldRender, ThrottleBarFillsItsShareOfTheFrameAtEveryViewSize)
{
    const double halfHeightAtOneUnit = std::tan(kPi / 8.0);
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{640, 360}, Size{360, 360}, Size{500, 700}}) {
        m_puniverse->GetCamera()->SetTargetVPct(0.0f);
        const Frame idle = RenderFrame(size.width, size.height);
        const double pixelsPerUnit = size.height / (2.0 * halfHeightAtOneUnit);
        for (float throttle : {0.0f, 0.6f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " throttle " << throttle);
            m_puniverse->GetCamera()->SetTargetVPct(throttle);
            const Box bar = NewPixels(RenderFrame(size.width, size.height), idle, IsThrottleRed);
            if (throttle == 0.0f) {
                EXPECT_EQ(bar.count, 0);
                continue;
            }
            ASSERT_GT(bar.count, 0);
            EXPECT_NEAR(bar.y1 - bar.y0 + 1, 0.04 * throttle * pixelsPerUnit, 1.5);
            // Bottom and left edges one unit ahead at y = -0.37, x = -0.195
            // from the centre: the same place for the view's height.
            EXPECT_NEAR(bar.y0, size.height / 2.0 - 0.37 * pixelsPerUnit, 1.5);
            EXPECT_NEAR(bar.x0, size.width / 2.0 - 0.195 * pixelsPerUnit, 1.5);
        }
    }
}

TEST_F(WorldRender, ClockReadoutSitsAtItsShareOfTheView)
{
    m_puniverse->Tick(1.5); // the clock shows nothing in the first second
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{640, 360}, Size{480, 480}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        m_puniverse->SetCockpitVisible(false);
        const Frame hidden = RenderFrame(size.width, size.height);
        m_puniverse->SetCockpitVisible(true);
        const Frame shown = RenderFrame(size.width, size.height);
        // The clock's pale border: new pale pixels in the columns only the
        // clock uses, its top-left corner at (5w/9, 9h/10) from the top-left.
        const int left = 5 * size.width / 9;
        const int top = 9 * size.height / 10;
        Box pale;
        for (int y = 0; y < size.height; ++y)
            for (int x = left - 20; x < std::min(size.width, left + 120); ++x)
                if (IsReadoutText(shown.At(x, y)) && !IsReadoutText(hidden.At(x, y))) {
                    ++pale.count;
                    pale.x0 = std::min(pale.x0, x);
                    pale.x1 = std::max(pale.x1, x);
                    pale.y1 = std::max(pale.y1, y);
                }
        ASSERT_GT(pale.count, 0);
        EXPECT_EQ(pale.x0, left);
        EXPECT_EQ(size.height - 1 - pale.y1, top);
        // " 0:01 " in a 20-pixel monospaced font, with its margins.
        EXPECT_GT(pale.x1 - pale.x0, 50);
        EXPECT_LT(pale.x1 - pale.x0, 90);
    }
}

TEST_F(WorldRender, HiddenCockpitDrawsNothingAndLeavesTheGLStateAlone)
{
    m_puniverse->Tick(1.5);
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    m_puniverse->GetCamera()->SetTargetVPct(0.6f);

    struct State {
        GLboolean depth, lighting, cull, blend;
        GLint matrixMode;
        bool operator==(const State& o) const
        {
            return depth == o.depth && lighting == o.lighting && cull == o.cull && blend == o.blend &&
                   matrixMode == o.matrixMode;
        }
    };
    auto state = []() {
        State s;
        s.depth = glIsEnabled(GL_DEPTH_TEST);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.cull = glIsEnabled(GL_CULL_FACE);
        s.blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        return s;
    };

    m_puniverse->SetCockpitVisible(true);
    GameSetFixedGLState();
    const Frame shown = RenderFrame();
    EXPECT_TRUE(glIsEnabled(GL_BLEND)); // the read-outs put it back

    m_puniverse->SetCockpitVisible(false);
    GameSetFixedGLState();
    const State before = state();
    const Frame hidden = RenderFrame();
    EXPECT_TRUE(state() == before);

    // What the cockpit adds, found in the shown frame, is absent from the
    // hidden one, and the two agree everywhere else.
    const DiffRegion cockpit = Differences(shown, hidden);
    EXPECT_GT(cockpit.count, 100);
    EXPECT_GT(NewPixels(shown, hidden, IsThrottleRed).count, 0);
    EXPECT_GT(NewPixels(shown, hidden, IsReadoutText).count, 0);
    const Frame again = RenderFrame();
    EXPECT_EQ(Differences(again, hidden, 0).count, 0);
    EXPECT_EQ(NewPixels(hidden, shown, IsThrottleRed).count, 0);
}

TEST_F(WorldRender, FrameRateReadoutShowsOnlyWhenAskedForEvenWithTheCockpitHidden)
{
    AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
    m_puniverse->SetCockpitVisible(false);
    const Frame without = RenderFrame();
    for (int showFps : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "_ShowFPS " << showFps);
        GameSettings::SetIntParam(SettingKey::kShowFPS, showFps);
        m_puniverse.reset();
        m_puniverse = std::make_unique<Universe>();
        GameSettings::SetIntParam(SettingKey::kShowFPS, 0);
        AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
        m_puniverse->SetCockpitVisible(false);
        m_puniverse->Tick(0.02); // 50 frames a second
        const Frame frame = RenderFrame();
        // The read-out's box has its top-left corner at (30, 30).
        Box readout;
        for (int y = kHeight - 1 - 60; y < kHeight - 30; ++y)
            for (int x = 25; x < 200; ++x)
                if (IsReadoutText(frame.At(x, y)) && !IsReadoutText(without.At(x, y))) {
                    ++readout.count;
                    readout.x0 = std::min(readout.x0, x);
                    readout.y1 = std::max(readout.y1, y);
                }
        if (showFps == 0) {
            EXPECT_EQ(readout.count, 0);
            continue;
        }
        ASSERT_GT(readout.count, 20);
        EXPECT_EQ(readout.x0, 30);
        EXPECT_EQ(kHeight - 1 - readout.y1, 30);
    }
}

TEST(CockpitBearing, ElevationBarAndHeadingTowardTheTarget)
{
    struct Case {
        const char* name;
        TQ3Vector3D target; // ship at the origin facing -z, up +y
        float bar;
        float heading; // NAN: only the sign is checked
        int sign;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 0.0f, 0.0f, 0},           {"behind", {0, 0, 10}, 0.0f, 180.0f, 0},
        {"left, level", {-10, 0, 0}, 0.0f, 90.0f, 0},    {"right, level", {10, 0, 0}, 0.0f, -90.0f, 0},
        {"left and above", {-5, 3, -5}, NAN, NAN, 1},    {"left and below", {-5, -3, -5}, NAN, NAN, 1},
        {"right and above", {5, 3, -5}, NAN, NAN, -1},   {"right and below", {5, -3, -5}, NAN, NAN, -1},
        {"straight above", {0, 25, 0}, 0.04f, 90.0f, 0}, {"straight below", {0, -25, 0}, -0.04f, NAN, 0},
        {"at the ship", {0, 0, 0}, 0.0f, NAN, 0},
    };
    const TQ3Vector3D ship = {0, 0, 0}, facing = {0, 0, -1}, up = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float bar = -1.0f, heading = -1.0f;
        Cockpit::CockpitBearing(ship, facing, up, c.target, &bar, &heading);
        ASSERT_TRUE(std::isfinite(bar) && std::isfinite(heading));
        if (!std::isnan(c.bar)) {
            EXPECT_NEAR(bar, c.bar, 1e-6f);
        } else {
            EXPECT_NEAR(std::fabs(bar), 0.04f * 3.0f / std::sqrt(59.0f), 1e-5f);
        }
        if (!std::isnan(c.heading)) {
            EXPECT_NEAR(heading, c.heading, 1e-3f);
        }
        if (c.sign != 0) {
            EXPECT_EQ(heading > 0.0f ? 1 : -1, c.sign) << heading;
        }
    }
}

TEST(CockpitBearing, TurnedShipKeepsLeftPositiveAndRightNegative)
{
    // Ship facing (1, 1, 1) from the start, its up from the turn.
    Camera ship(nullptr);
    ship.MoveTo(kStart);
    ship.TurnToFace(0.0f, 0.0f, 0.0f);
    TQ3Vector3D facing, right;
    ship.GetFacingNormal(&facing);
    Vector3D_Cross(&facing, &ship.m_up, &right);
    for (int side : {1, -1}) {
        TQ3Vector3D target, offset;
        Vector3D_Scale(&facing, 5.0f, &target);
        Vector3D_Scale(&right, 3.0f * side, &offset);
        Vector3D_Add(&target, &offset, &target);
        Vector3D_Add(&target, &kStart, &target);
        float bar, heading;
        Cockpit::CockpitBearing(kStart, facing, ship.m_up, target, &bar, &heading);
        EXPECT_NEAR(std::fabs(heading), std::atan2(3.0, 5.0) * 180.0 / kPi, 0.01);
        EXPECT_EQ(heading < 0.0f, side == 1) << heading;
    }
}

TEST(CockpitBearing, TargetDeadAheadGivesZeroNotNaN)
{
    // Directions whose normalised self-dot rounds above 1 in float, as a
    // gate dead ahead gives.
    int cRoundedAbove = 0;
    for (int i = 1; i < 400; ++i) {
        const TQ3Vector3D v = {0.37f * i - 20.0f, 0.11f * i + 0.3f, -0.53f * i - 1.0f};
        TQ3Vector3D n;
        Vector3D_Normalize(&v, &n);
        if (Vector3D_Dot(&n, &n) > 1.0f)
            ++cRoundedAbove;
        const TQ3Vector3D ship = {0, 0, 0};
        // An up vector at right angles to the facing.
        TQ3Vector3D up = {0, 1, 0}, side;
        Vector3D_Cross(&n, &up, &side);
        Vector3D_Cross(&side, &n, &up);
        Vector3D_Normalize(&up, &up);
        float bar, heading;
        Cockpit::CockpitBearing(ship, n, up, v, &bar, &heading);
        ASSERT_FALSE(std::isnan(heading)) << i;
        EXPECT_NEAR(heading, 0.0f, 0.1f) << i;
    }
    EXPECT_GT(cRoundedAbove, 0);
}

namespace {

bool IsMarkerAmber(const Rgb& p) { return p.r > 200 && p.g > 150 && p.g < 235 && p.b < 150 && p.r - p.b > 90; }

// Where a person looks at the guides' pictures: $E2E_SHOTS, else a folder
// of this run's own (another run at the same time writes its own), gone
// at the end.
std::string ShotPath(const char* name)
{
    const char* szFolder = std::getenv("E2E_SHOTS");
    if (szFolder != nullptr && szFolder[0] != '\0')
        return std::string(szFolder) + "/vortlane-" + name + ".png";
    static const TempFolder s_shots("guide-shots");
    return s_shots / (std::string("vortlane-") + name + ".png");
}

int CountPixels(const Frame& frame, int x0, int y0, int x1, int y1, bool (*match)(const Rgb&))
{
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(frame.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(frame.width, x1); ++x)
            count += match(frame.At(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// The guides as a player meets them, each scene saved as a picture: a gate
// hidden behind a rock still has its bracket, a gate behind the ship an
// arrow at the view's edge, a rock ahead the amber edge before the stop, and
// the ghost at the start is a pale ring that is no gate.
TEST_F(WorldRender, GuidesSeenAsAPlayerSeesThem)
{
    m_puniverse->ClearField();
    m_puniverse->PlayerWantsToGo(0.0f);
    Waypoint* pgate = m_puniverse->GetWaypoint();

    // A gate behind a rock: the rock covers the gate's centre, the bracket
    // stands around it anyway.
    {
        Roid* proid = LoneAsteroid(3, 3, 6);
        proid->SetSize(0.6f);
        pgate->SetPos(3.0f, 3.0f, 2.0f);
        AimShip(m_puniverse.get(), {3.0f, 3.0f, 10.0f}, {3.0f, 3.0f, 2.0f});
        const Frame frame = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(frame, ShotPath("gate-behind-rock")));
        GateMarkerPlace place;
        m_puniverse->GetGateMarkerPlace(kWidth, kHeight, &place);
        ASSERT_TRUE(place.fOnScreen);
        const int cx = int(place.x), cy = kHeight - 1 - int(place.y), r = int(place.radius) + 3;
        EXPECT_GT(CountPixels(frame, cx - r, cy - r, cx + r + 1, cy + r + 1, IsMarkerAmber), 20) << "the bracket";
        const Rgb centre = frame.At(cx, cy);
        EXPECT_LT(std::max(centre.r, std::max(centre.g, centre.b)) - std::min(centre.r, std::min(centre.g, centre.b)),
                  60)
            << "the rock, not the gate's bright colours, at the centre";
    }
    // A gate behind the ship: an arrow at an edge, nothing amber in the middle.
    {
        m_puniverse->ClearField();
        pgate->SetPos(-8.0f, -10.5f, -14.0f);
        AimShip(m_puniverse.get(), kStart, kOrigin);
        const Frame frame = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(frame, ShotPath("gate-behind-ship")));
        GateMarkerPlace place;
        m_puniverse->GetGateMarkerPlace(kWidth, kHeight, &place);
        ASSERT_FALSE(place.fOnScreen);
        const int ax = int(place.x), ay = kHeight - 1 - int(place.y);
        EXPECT_GT(CountPixels(frame, ax - 30, ay - 30, ax + 30, ay + 30, IsMarkerAmber), 40) << "the edge arrow";
        EXPECT_EQ(CountPixels(frame, kWidth / 4, kHeight / 4, 3 * kWidth / 4, 3 * kHeight / 4, IsMarkerAmber), 0);
    }
    // A rock ahead at speed: the edge glows amber before the step is refused.
    {
        LoneAsteroid(5, 5, 5)->SetSize(0.6f);
        pgate->SetPos(-20.0f, -20.0f, -20.0f);
        AimShip(m_puniverse.get(), {5.0f, 5.0f, 8.5f}, {5.0f, 5.0f, 5.0f});
        m_puniverse->GetCamera()->SetTargetVPct(1.0f);
        m_puniverse->GetCamera()->SetVelocity(4.0f);
        m_puniverse->Tick(1.0 / 60);
        ASSERT_EQ(m_puniverse->GetCockpit().GetRefusalFlash(), 0.0f);
        ASSERT_GT(m_puniverse->GetDangerWarning()->GetLevel(), 0.0f);
        const Frame frame = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(frame, ShotPath("warning-before-stop")));
        auto isAmberGlow = [](const Rgb& p) { return p.r > 120 && p.r > p.g + 30 && p.g > p.b + 20; };
        for (const auto& at : {std::make_pair(1, kHeight / 2), std::make_pair(kWidth - 2, kHeight / 2),
                               std::make_pair(kWidth / 2, 1), std::make_pair(kWidth / 2, kHeight - 2)})
            EXPECT_TRUE(isAmberGlow(frame.At(at.first, at.second))) << at.first << ", " << at.second;
        m_puniverse->GetCamera()->SetVelocity(0.0f);
        m_puniverse->GetCamera()->SetTargetVPct(0.0f);
    }
    // The ghost at the start of a race: at the ship it is not drawn at all;
    // a few units ahead it is a pale ring, nothing like the gate's colours.
    {
        m_puniverse->ClearField();
        pgate->SetPos(-20.0f, -20.0f, -20.0f);
        AimShip(m_puniverse.get(), kStart, kOrigin);
        m_puniverse->Tick(1.0); // the last scene's glow has faded
        const Frame sky = RenderFrame();
        // The ghost leaves the ship now, 20 units a second along each axis.
        const int64_t now = int64_t(m_puniverse->GetTimeElapsed() * 1000.0);
        auto ppath = std::make_unique<GhostPath>();
        ppath->Append({now, kStart.x, kStart.y, kStart.z});
        ppath->Append({now + 5000, kStart.x + 100, kStart.y + 100, kStart.z + 100});
        m_puniverse->SetGhost(std::move(ppath));
        const Frame atStart = RenderFrame();
        EXPECT_EQ(Differences(atStart, sky).count, 0) << "no ghost over the view at the start";
        m_puniverse->Tick(0.2); // the ghost 6.9 units ahead
        const Frame ahead = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(ahead, ShotPath("ghost-ahead")));
        int cGhost = 0, cGateLike = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = sky.At(x, y), b = ahead.At(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12)
                    continue;
                ++cGhost;
                // Pale blue: blue highest, red lowest; the gate's spikes are
                // saturated red, green, purple or orange.
                if (!(b.b >= b.g && b.g >= b.r))
                    ++cGateLike;
            }
        EXPECT_GT(cGhost, 100);
        EXPECT_LT(cGateLike, cGhost / 20);
        // Behind the ship: a cue in its colour toward it, where the edge
        // arrow for it stands, and nothing of it in the middle.
        AimShip(m_puniverse.get(), kStart, {kStart.x - 10, kStart.y - 10, kStart.z - 10});
        const Frame behind = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(behind, ShotPath("ghost-behind")));
        TQ3Vector3D ghostPos, facing;
        ASSERT_TRUE(m_puniverse->GetGhostPosition(&ghostPos));
        m_puniverse->GetCamera()->GetFacingNormal(&facing);
        GateMarkerPlace place;
        GateMarkerPlacement(kStart, facing, m_puniverse->GetCamera()->m_up, ghostPos, kWidth, kHeight, &place);
        ASSERT_FALSE(place.fOnScreen);
        auto isGhostBlue = [](const Rgb& p) { return p.b > 150 && p.g > 110 && p.r < p.g && p.b > p.r + 40; };
        const int ax = int(place.x - std::cos(place.angle) * 72 * OverlayViewScale(kWidth, kHeight));
        const int ay = kHeight - 1 - int(place.y - std::sin(place.angle) * 72 * OverlayViewScale(kWidth, kHeight));
        EXPECT_GT(CountPixels(behind, ax - 20, ay - 20, ax + 20, ay + 20, +isGhostBlue), 15) << "the ghost's cue";
        m_puniverse->SetGhost(nullptr);
    }
}

// The racing line's beads stand where the pilot flew, as small green points
// that a rock in front hides, and nothing of them shows anywhere else.
TEST_F(WorldRender, RacingLineBeadsStandWhereThePilotFlew)
{
    const TQ3Vector3D rock = {4.0f, 3.0f, 8.0f};
    const float rockRadius = 0.6f;
    LoneAsteroid(4, 3, 8)->SetSize(rockRadius);
    m_puniverse->GetWaypoint()->SetPos(-20.0f, -20.0f, -20.0f);
    const TQ3Vector3D eye = {3.0f, 3.0f, 14.0f};
    AimShip(m_puniverse.get(), eye, {3.0f, 3.0f, 0.0f});
    // A bend to the right and a little up, through where the rock stands.
    GhostPath path;
    for (int i = 0; i <= 80; ++i) {
        const float t = float(i) / 10.0f;
        path.Append({int64_t(i) * 100, 3.0f + 0.25f * t * t, 3.0f + 0.1f * t, 14.0f - 3.0f * t});
    }
    const int64_t asplitMs[Universe::kWaypointCount] = {60000, 60001, 60002, 60003, 60004, 60005, 60006, 60007};
    m_puniverse->SetRacingLine(path, asplitMs);
    const RacingLine* pline = m_puniverse->GetRacingLine();
    ASSERT_NE(pline, nullptr) << "on by default";
    ASSERT_GT(pline->GetBeads().size(), 20u);
    const Frame frame = RenderFrame();
    EXPECT_TRUE(rendertest::WritePng(frame, ShotPath("racing-line")));

    auto isLineGreen = [](const Rgb& p) { return p.g > 70 && p.g > p.r + 30 && p.g > p.b + 15; };
    std::vector<std::pair<int, int>> seen;
    int cShown = 0, cHidden = 0;
    for (const TQ3Vector3D& bead : pline->GetBeads()) {
        double wx, wy;
        ASSERT_TRUE(ProjectToWindow(bead, &wx, &wy));
        const int x = int(std::lround(wx)), y = int(std::lround(wy));
        if (x < 3 || x >= kWidth - 3 || y < kHeight / 4 || y >= kHeight - 3)
            continue; // off the view, or behind the cockpit
        seen.emplace_back(x, y);
        const float distance = std::sqrt(DistSquared(bead, eye));
        if (distance < 1.2f)
            continue; // still fading in
        // Whether the rock stands between the eye and the bead: well inside
        // its radius, as its rough shape lies within that sphere.
        TQ3Vector3D toBead, toRock;
        Vector3D_Subtract(&bead, &eye, &toBead);
        Vector3D_Subtract(&rock, &eye, &toRock);
        const float along = Vector3D_Dot(&toRock, &toBead) / distance;
        const float missSq = Vector3D_GetLengthSquared(&toRock) - along * along;
        const bool fBehindRock = along > 0.0f && along < distance && missSq < 0.3f * rockRadius * rockRadius;
        const bool fClearOfRock = missSq > 1.5f * rockRadius * rockRadius || along > distance + rockRadius;
        const int c = CountPixels(frame, x - 2, y - 2, x + 3, y + 3, +isLineGreen);
        if (fBehindRock) {
            ++cHidden;
            EXPECT_EQ(c, 0) << "a bead behind the rock at " << x << ", " << y;
        } else if (fClearOfRock) {
            ++cShown;
            EXPECT_GT(c, 0) << "a bead at " << x << ", " << y;
        }
    }
    EXPECT_GT(cShown, 10);
    EXPECT_GT(cHidden, 1);
    int cStray = 0;
    for (int y = kHeight / 4; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!isLineGreen(frame.At(x, y)))
                continue;
            bool fNear = false;
            for (const auto& at : seen)
                fNear = fNear || (std::abs(at.first - x) <= 6 && std::abs(at.second - y) <= 6);
            cStray += fNear ? 0 : 1;
        }
    EXPECT_EQ(cStray, 0) << "green where no bead stands";
}

// Dust streaks past a moving ship, more of it the faster it goes, and none
// at rest or with the speed effects off. Compared above the cockpit, whose
// speed read-out changes too.
TEST_F(WorldRender, SpaceDustStreaksWithSpeed)
{
    auto changed = [](const Frame& a, const Frame& b) {
        int count = 0;
        for (int y = kHeight / 5; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb p = a.At(x, y), q = b.At(x, y);
                count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 12 ? 1 : 0;
            }
        return count;
    };
    for (const int fOn : {1, 0}) {
        SCOPED_TRACE(fOn);
        GameSettings::SetIntParam(SettingKey::kSpeedEffects, fOn);
        m_puniverse = std::make_unique<Universe>(1234u);
        m_puniverse->ClearField();
        m_puniverse->GetWaypoint()->SetPos(-20.0f, -20.0f, -20.0f);
        AimShip(m_puniverse.get(), kStart, {-20, -20, -20});
        m_puniverse->Tick(1.0 / 60);
        const Frame still = RenderFrame();
        int lastCount = 0;
        for (const float speed : {1.0f, 4.0f}) {
            m_puniverse->GetCamera()->SetVelocity(speed);
            const Frame moving = RenderFrame();
            if (fOn && speed == 4.0f) {
                EXPECT_TRUE(rendertest::WritePng(moving, ShotPath("dust")));
            }
            const int count = changed(moving, still);
            if (fOn) {
                EXPECT_GT(count, 2 * lastCount + 20) << speed;
            } else {
                EXPECT_EQ(count, 0) << speed;
            }
            lastCount = count;
        }
    }
    GameSettings::SetIntParam(SettingKey::kSpeedEffects, 1);
}

// The refused step's edge reads on black: most of the way to full red at
// its peak, and a good share of the view's height wide.
TEST_F(WorldRender, RefusedStepFlashIsStrongAndWide)
{
    m_puniverse->ClearField();
    m_puniverse->SetCockpitVisible(false);
    LoneAsteroid(5, 5, 5)->SetSize(0.6f);
    AimShip(m_puniverse.get(), {5.0f, 5.0f, 5.75f}, {5.0f, 5.0f, 5.0f});
    m_puniverse->GetCamera()->SetTargetVPct(1.0f);
    m_puniverse->GetCamera()->SetVelocity(4.0f);
    for (int i = 0; i < 60 && m_puniverse->GetCockpit().GetRefusalFlash() == 0.0f; ++i)
        m_puniverse->Tick(1.0 / 60);
    ASSERT_FLOAT_EQ(m_puniverse->GetCockpit().GetRefusalFlash(), 1.0f);
    EXPECT_TRUE(m_puniverse->GetCockpit().IsClockFlashing());
    const Frame frame = RenderFrame();
    const Rgb edge = frame.At(0, kHeight / 2);
    EXPECT_GE(edge.r, int(0.7 * 255)) << "at least 70 % red at the edge";
    EXPECT_LT(edge.g, 60);
    // Still plainly red a twelfth of the view's height in.
    const Rgb inside = frame.At(kHeight / 12, kHeight / 2);
    EXPECT_GT(inside.r, 100);
    EXPECT_GT(inside.r, inside.g + 60);

    // A rock met off to one side: that side glows deep into the view, the
    // other no deeper than the frame all round.
    for (const float side : {0.5f, -0.5f}) {
        SCOPED_TRACE(side);
        m_puniverse->Tick(1.0); // the last flash has ended
        AimShip(m_puniverse.get(), {5.0f - side, 5.0f, 5.9f}, {5.0f - side, 5.0f, 0.0f});
        m_puniverse->GetCamera()->SetTargetVPct(1.0f);
        m_puniverse->GetCamera()->SetVelocity(4.0f);
        for (int i = 0; i < 60 && m_puniverse->GetCockpit().GetRefusalFlash() == 0.0f; ++i)
            m_puniverse->Tick(1.0 / 60);
        ASSERT_FLOAT_EQ(m_puniverse->GetCockpit().GetRefusalFlash(), 1.0f);
        const Frame sideFrame = RenderFrame();
        EXPECT_TRUE(rendertest::WritePng(sideFrame, ShotPath(side > 0 ? "refusal-right" : "refusal-left")));
        const int hitX = side > 0 ? kWidth - 1 - kHeight / 5 : kHeight / 5;
        const int farX = side > 0 ? kHeight / 5 : kWidth - 1 - kHeight / 5;
        const Rgb hit = sideFrame.At(hitX, kHeight / 2), far = sideFrame.At(farX, kHeight / 2);
        EXPECT_GT(hit.r, 60) << "the side hit";
        EXPECT_GT(hit.r, far.r + 40) << "the other side";
    }
}

struct SkipView {
    TQ3Vector3D pos, target;
    int width, height;
};

// Draws each view with every asteroid in view and with the hidden ones left
// out, and compares the colour and the depth, pixel for pixel; returns the
// asteroids left out over all views.
int ExpectSkipChangesNoPixel(Universe* puniverse, const std::vector<SkipView>& views)
{
    auto render = [puniverse](int width, int height) {
        puniverse->Render(width, height);
        glFinish();
        return ReadFrame(width, height);
    };
    puniverse->SetCockpitVisible(false);
    int cHidden = 0;
    for (const SkipView& view : views) {
        SCOPED_TRACE(testing::Message() << view.width << "x" << view.height << " view from " << view.pos.x << ","
                                        << view.pos.y << "," << view.pos.z);
        AimShip(puniverse, view.pos, view.target);
        puniverse->SetHiddenRoidsSkipped(false);
        // The first frame of a view may make room for more asteroids' own
        // copies; until then the newcomers draw from the shared spheres,
        // placed with other rounding.
        render(view.width, view.height);
        const Frame all = render(view.width, view.height);
        const std::vector<float> allDepth = rendertest::ReadDepth(view.width, view.height);
        const int cAll = puniverse->GetRoidsDrawnLastFrame();
        puniverse->SetHiddenRoidsSkipped(true);
        // Where the last test left out few, the next frames draw all
        // without one; the first frame that tests is the one to compare.
        Frame skipped = render(view.width, view.height);
        for (int i = 0; i < 8 && puniverse->GetRoidsHiddenLastFrame() == 0; ++i)
            skipped = render(view.width, view.height);
        const int cKept = puniverse->GetRoidsDrawnLastFrame();
        EXPECT_EQ(cKept + puniverse->GetRoidsHiddenLastFrame(), cAll);
        cHidden += puniverse->GetRoidsHiddenLastFrame();
        EXPECT_EQ(Differences(all, skipped, 0).count, 0);
        EXPECT_TRUE(rendertest::ReadDepth(view.width, view.height) == allDepth);
    }
    return cHidden;
}

TEST_F(WorldRender, LeavingOutHiddenAsteroidsChangesNoPixel)
{
    // From outside the field, a little way in, and deep in, where most of the
    // asteroids in view lie behind nearer ones; and deep in on a view whose
    // sides are no whole number of the grid's cells.
    const std::vector<SkipView> views = {
        {kStart, kOrigin, kWidth, kHeight},
        {{20, 22, 21}, {30, 25, 40}, kWidth, kHeight},
        {{60, 60, 60}, {61, 61, 61}, kWidth, kHeight},
        {{110, 110, 110}, {111, 112, 110}, kWidth, kHeight},
        {{100, 104, 98}, {101, 104, 99}, kWidth - 3, kHeight - 2},
    };
    EXPECT_GT(ExpectSkipChangesNoPixel(m_puniverse.get(), views), 500); // deep in the field most are hidden
}

TEST_F(WorldRender, LeavingOutHiddenAsteroidsChangesNoPixelAtTheBenchmarksSizesAndViews)
{
    // bench_world's field and views, at 1280x720 and 1920x1080: the end
    // batch there is drawn in parts (128 asteroids or more kept).
    m_pgl.reset();
    m_puniverse.reset();
    OffscreenGL gl(1920, 1080);
    ASSERT_TRUE(gl.IsValid());
    GameSetFixedGLState();
    Universe universe(20240601u);
    std::vector<SkipView> views;
    for (const auto& size : {std::pair{1280, 720}, std::pair{1920, 1080}})
        for (const auto& at : {std::pair<TQ3Vector3D, TQ3Vector3D>{kStart, kOrigin},
                               {{60, 60, 60}, {61, 61, 61}},
                               {{110, 110, 110}, {111, 111, 111}}})
            views.push_back({at.first, at.second, size.first, size.second});
    EXPECT_GT(ExpectSkipChangesNoPixel(&universe, views), 1000);
}

TEST_F(WorldRender, TheGhostBlendsEvenAfterATextBoxWasDrawn)
{
    // The overlays once left blending off, so the ghost drew opaque.
    Overlay text(10, 10, 14, "Helvetica");
    text.SetString("12:34");
    const TQ3Vector3D ghost = {0.0f, 0.0f, -3.0f};
    std::vector<Frame> frames;
    const float backgrounds[2] = {0.0f, 1.0f};
    for (int i = 0; i < 2; ++i) {
        glClearColor(backgrounds[i], backgrounds[i], backgrounds[i], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, kWidth, kHeight);
        text.Render(kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, (double)kWidth / kHeight, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        DrawGhost(ghost, 10.0f);
        glFinish();
        frames.push_back(ReadFrame(kWidth, kHeight));
    }
    // The ring's brightest point on the middle row over black; its middle is
    // a hole.
    auto sum = [](const Rgb& p) { return p.r + p.g + p.b; };
    int xRing = 0;
    for (int x = 0; x < kWidth; ++x)
        if (sum(frames[0].At(x, kHeight / 2)) > sum(frames[0].At(xRing, kHeight / 2)))
            xRing = x;
    const Rgb centre[2] = {frames[0].At(xRing, kHeight / 2), frames[1].At(xRing, kHeight / 2)};
    // Seen through, it takes on some of what lies behind it.
    EXPECT_GT(centre[1].r + centre[1].g + centre[1].b, centre[0].r + centre[0].g + centre[0].b + 150);
    EXPECT_GT(centre[0].r + centre[0].g + centre[0].b, 30); // and it is there
}

TEST_F(WorldRender, TheCockpitStaysSharpWhenTheSceneIsDrawnAtHalfTheSize)
{
    // The pixels the cockpit changes, at the full size and at half: drawn
    // at the window's size over the stretched scene, it changes the same
    // ones; stretched with the scene, its edges would spread and blur.
    AimShip(m_puniverse.get(), kStart, kOrigin);
    m_puniverse->Tick(75.4);
    m_puniverse->GetCamera()->SetTargetVPct(0.6f);
    auto cockpitPixels = [&](int choice, Frame* pscene) {
        GameSettings::SetIntParam(SettingKey::kRenderScale, choice);
        m_puniverse->SetCockpitVisible(false);
        *pscene = RenderFrame();
        m_puniverse->SetCockpitVisible(true);
        const Frame withCockpit = RenderFrame();
        std::vector<bool> changed(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgb a = pscene->At(x, y), b = withCockpit.At(x, y);
                changed[size_t(y) * kWidth + x] = a.r != b.r || a.g != b.g || a.b != b.b;
            }
        return changed;
    };
    Frame fullScene, halfScene;
    const std::vector<bool> full = cockpitPixels(RenderScale::kFull, &fullScene);
    const std::vector<bool> half = cockpitPixels(RenderScale::kHalf, &halfScene);
    GameSettings::SetIntParam(SettingKey::kRenderScale, RenderScale::kAuto);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    int cFull = 0, cDiffering = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        cFull += full[i];
        cDiffering += full[i] != half[i];
    }
    EXPECT_GT(cFull, 500);
    EXPECT_LE(cDiffering, cFull / 50) << cFull << " cockpit pixels";
    // And the scene itself was drawn at half the size and stretched.
    EXPECT_GT(Differences(fullScene, halfScene, 24).count, 1000);
}

// The cockpit over the start of a race, at a common window size: the clock,
// the throttle bar and the first gate's marker. With $E2E_SHOTS set it is also saved there
// for a person to look at.
TEST_F(WorldRender, RacingFramePicture)
{
    m_pgl.reset();
    m_puniverse.reset();
    const int width = 1280, height = 720;
    OffscreenGL gl(width, height);
    ASSERT_TRUE(gl.IsValid());
    GameSetFixedGLState();
    Universe universe(2024u);
    AimShip(&universe, {-6.0f, -8.0f, -9.0f}, {10.0f, 5.0f, 8.0f});
    universe.Tick(75.4); // at rest; the clock reads " 1:15 "
    universe.GetCamera()->SetTargetVPct(0.6f);
    universe.Render(width, height);
    glFinish();
    const Frame frame = ReadFrame(width, height);
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
    const int clockLeft = 5 * width / 9;
    EXPECT_GT(CountPixels(frame, clockLeft, 0, clockLeft + 120, height, IsReadoutText), 50) << "the clock";
    EXPECT_GT(CountPixels(frame, 0, 0, width, height, IsThrottleRed), 50) << "the throttle bar";
    EXPECT_GT(CountPixels(frame, 0, 0, width, height, IsMarkerAmber), 200) << "the first gate's marker";
    const char* szFolder = std::getenv("E2E_SHOTS");
    if (szFolder != nullptr && szFolder[0] != '\0') {
        EXPECT_TRUE(rendertest::WritePng(frame, ShotPath("racing")));
    }
}

} // namespace
