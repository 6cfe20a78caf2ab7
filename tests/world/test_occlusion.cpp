// SPDX-License-Identifier: MIT
// The occlusion grid on its own, no GL: what a near sphere hides and what it
// must not.
#include "world/OcclusionGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/Constants.h"
#include "roids/RoidMesh.h"

namespace {

const int kWidth = 640, kHeight = 360;

// A sphere as the asteroids' finest level draws it: its outline lies
// between 0.88 and 1 times its radius.
RoidMesh Sphere(float radius)
{
    RoidMesh mesh;
    mesh.BuildSphere(radius, 7, 7);
    return mesh;
}

// The eye at the origin looking down -z, +y up, as gluLookAt takes it.
void StartLookingDownZ(OcclusionGrid* pgrid)
{
    pgrid->Start({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, kFieldOfViewRadians, kWidth, kHeight, kNearClipDistance, 24);
}

TEST(OcclusionGrid, ANearSphereHidesWhatLiesWhollyBehindItAndNothingElse)
{
    OcclusionGrid grid;
    StartLookingDownZ(&grid);
    EXPECT_FLOAT_EQ(grid.DepthOf({1, 2, -3}), 3.0f);
    EXPECT_FALSE(grid.IsHidden({0, 0, -6}, 0.2f));    // nothing added yet
    grid.AddConvexOccluder({0, 0, -3}, Sphere(0.5f)); // covers 0.147 to 0.167 rad around the axis
    const struct {
        TQ3Vector3D centre;
        float radius;
        bool fHidden;
    } cases[] = {
        {{0, 0, -6}, 0.2f, true},       // straight behind
        {{0.5f, 0, -6}, 0.3f, true},    // off the axis, still inside the cover
        {{0.9f, 0, -6}, 0.3f, false},   // reaching past the cover's edge
        {{3, 0, -6}, 0.2f, false},      // beside it
        {{0, 0, -2}, 0.1f, false},      // in front of it
        {{0, 0, -2.86f}, 0.05f, false}, // nearer than its deepest front face (2.89)
        {{0, 0, 1}, 0.1f, false},       // behind the eye: cut by the near plane
        {{60, 0, -5}, 0.2f, true},      // off the view: not one pixel
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.IsHidden(c.centre, c.radius), c.fHidden)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;

    // A new frame forgets the last one's occluders.
    StartLookingDownZ(&grid);
    EXPECT_FALSE(grid.IsHidden({0, 0, -6}, 0.2f));
}

TEST(OcclusionGrid, SpheresCutByTheNearPlaneNeitherHideNorAreHidden)
{
    OcclusionGrid grid;
    StartLookingDownZ(&grid);
    grid.AddConvexOccluder({0, 0, -0.55f}, Sphere(0.5f)); // its front lies before the near plane
    EXPECT_FALSE(grid.IsHidden({0, 0, -5}, 0.2f));
    grid.AddConvexOccluder({0, 0, -2}, Sphere(0.5f));
    EXPECT_TRUE(grid.IsHidden({0, 0, -5}, 0.2f));
    EXPECT_FALSE(grid.IsHidden({0, 0, -0.15f}, 0.1f));
}

TEST(OcclusionGrid, ManySmallOccludersTogetherHideWhatNoneHidesAlone)
{
    // A wall of spheres in a row, each too small to hide the big one behind.
    OcclusionGrid grid;
    StartLookingDownZ(&grid);
    const RoidMesh small = Sphere(0.15f);
    for (int i = -6; i <= 6; ++i)
        for (int j = -6; j <= 6; ++j)
            grid.AddConvexOccluder({0.18f * i, 0.18f * j, -4}, small);
    EXPECT_TRUE(grid.IsHidden({0, 0, -8}, 0.5f));
    EXPECT_FALSE(grid.IsHidden({0, 0, -8}, 3.5f)); // wider than the wall
}

TEST(OcclusionGrid, WhatStraddlesANearOccludersEdgeOverAFarOneShows)
{
    // The cells along the near sphere's edge hold it in part and the far
    // one whole: what lies between them in depth shows beside the near one.
    OcclusionGrid grid;
    StartLookingDownZ(&grid);
    grid.AddConvexOccluder({-0.45f, 0, -3}, Sphere(0.5f));
    grid.AddConvexOccluder({0.5f, 0, -8}, Sphere(0.7f));
    EXPECT_FALSE(grid.IsHidden({0.033f, 0, -5}, 0.075f));
    EXPECT_TRUE(grid.IsHidden({0.08f, 0, -12}, 0.18f));
}

} // namespace

TEST(OcclusionGrid, OpenRectanglesHoldEveryPixelNotSurelyCovered)
{
    OcclusionGrid grid;
    StartLookingDownZ(&grid);
    std::vector<OcclusionGrid::PixelRect> rects;
    // Nothing added: the whole view in one rectangle, its last tiles cut to it.
    ASSERT_TRUE(grid.OpenRects(64, 8, &rects));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].x, 0);
    EXPECT_EQ(rects[0].y, 0);
    EXPECT_EQ(rects[0].width, kWidth);
    EXPECT_EQ(rects[0].height, kHeight);
    EXPECT_FALSE(grid.OpenRects(64, 0, &rects));

    // Two spheres, one off the middle: every pixel outside the rectangles
    // hides a speck far behind it, and the rectangles leave some out.
    grid.AddConvexOccluder({0, 0, -3}, Sphere(0.8f));
    grid.AddConvexOccluder({1.5f, 0.5f, -4}, Sphere(0.6f));
    ASSERT_TRUE(grid.OpenRects(32, 64, &rects));
    long open = 0;
    for (const auto& r : rects)
        open += long(r.width) * r.height;
    EXPECT_LT(open, long(kWidth) * kHeight);
    const double focal = 0.5 * kHeight / std::tan(0.5 * kFieldOfViewRadians);
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            bool fInRect = false;
            for (const auto& r : rects)
                fInRect |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
            if (fInRect)
                continue;
            const float depth = 50.0f;
            const TQ3Vector3D speck{float((x + 0.5 - 0.5 * kWidth) * depth / focal),
                                    float((y + 0.5 - 0.5 * kHeight) * depth / focal), -depth};
            ASSERT_TRUE(grid.IsHidden(speck, 0.001f)) << x << "," << y;
        }
    // Covered whole: nothing to draw.
    StartLookingDownZ(&grid);
    grid.AddConvexOccluder({0, 0, -2.5f}, Sphere(2.0f));
    ASSERT_TRUE(grid.OpenRects(64, 8, &rects));
    EXPECT_TRUE(rects.empty());
}
