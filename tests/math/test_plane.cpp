// SPDX-License-Identifier: MIT
#include "math/Plane.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks planes built from points and the view frustum built from field of view, aspect, eye,
// directions and far distance. A point p lies on a plane when dot(normal, p) + distance is 0, and
// in front of it when that is positive. Frustum planes face inward, so a point is inside when it
// is behind none of them. One simple pose is checked against numbers worked out by hand, then a
// shifted and turned one by general properties.
const float kHalfPi = 1.5707963f;

void ExpectVec(const TQ3Vector3D& v, float x, float y, float z) { EXPECT_VEC_NEAR(v, (TQ3Vector3D{x, y, z}), 1e-5f); }

TEST(Plane, ThroughThreePointsWithUnitNormal)
{
    // Clockwise seen from +z, so the normal points to +z.
    const Plane p({0, 0, 2}, {0, 1, 2}, {1, 0, 2});
    ExpectVec(p.m_normal, 0, 0, 1);
    // The distance is minus the dot product of the normal and a point on the plane: -(1 x 2) = -2.
    EXPECT_FLOAT_EQ(p.m_distance, -2);
    Plane q({0, 0, 0}, {0, 3, 0}, {3, 0, 0});
    q.m_normal = {0, 0, 4};
    q.m_distance = 8;
    // Normal and distance must be divided by the same length, here 4, or the plane would move: 8 /
    // 4 = 2.
    q.Normalize();
    ExpectVec(q.m_normal, 0, 0, 1);
    EXPECT_FLOAT_EQ(q.m_distance, 2);
}

TEST(Frustum, CornersBoxAndPlanesLookingDownZ)
{
    const TQ3Vector3D eye{0, 0, 0}, forward{0, 0, -1}, up{0, 1, 0};
    // Half the far height is tan(45 degrees) x 1 + 1 = 2, and half the width is 2 x 1 + 1 = 3.
    const Frustum f(kHalfPi, 1, &eye, &forward, &up, 1);
    ExpectVec(f.m_apt[0], -3, 2, -1);
    ExpectVec(f.m_apt[1], -3, -2, -1);
    ExpectVec(f.m_apt[2], 3, 2, -1);
    ExpectVec(f.m_apt[3], 3, -2, -1);
    ExpectVec(f.m_apt[4], 0, 0, 0);

    float minX, maxX, minY, maxY, minZ, maxZ;
    f.GetBoundingBox(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
    EXPECT_NEAR(minX, -3, 1e-5f);
    EXPECT_NEAR(maxX, 3, 1e-5f);
    EXPECT_NEAR(minY, -2, 1e-5f);
    EXPECT_NEAR(maxY, 2, 1e-5f);
    EXPECT_NEAR(minZ, -1, 1e-5f);
    EXPECT_NEAR(maxZ, 0, 1e-5f);

    ExpectVec(f.m_aplane[Frustum::kPlaneFar].m_normal, 0, 0, 1);
    EXPECT_NEAR(f.m_aplane[Frustum::kPlaneFar].m_distance, 1, 1e-6f);
    EXPECT_GT(f.m_aplane[Frustum::kPlaneLeft].m_normal.x, 0);
    EXPECT_LT(f.m_aplane[Frustum::kPlaneRight].m_normal.x, 0);
    EXPECT_LT(f.m_aplane[Frustum::kPlaneTop].m_normal.y, 0);
    EXPECT_GT(f.m_aplane[Frustum::kPlaneBottom].m_normal.y, 0);

    // Points exactly on a plane count as inside, as the far centre and the eye itself show. At
    // depth 0.99 the half width is 2.97, so 2.9 still fits.
    struct Case {
        TQ3Vector3D p;
        bool inside;
    } cases[] = {
        {{0, 0, -0.5f}, true}, {{0, 0, -1}, true},           {{0, 0, -1.01f}, false}, {{0, 0, 0.5f}, false},
        {{0, 0, 0}, true},     {{2.9f, 1.9f, -0.99f}, true}, {{-3.1f, 0, -1}, false}, {{0, 2.1f, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.IsPointInside(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(Frustum, PlanesPointInwardForAnyPose)
{
    // Looking along +x with +z up, from off the origin, 16:9.
    const TQ3Vector3D eye{5, -2, 7}, forward{1, 0, 0}, up{0, 0, 1};
    const float distance = 30;
    const Frustum f(0.7853982f, 16.0f / 9.0f, &eye, &forward, &up, distance);
    TQ3Vector3D centroid{0, 0, 0};
    for (const TQ3Vector3D& p : f.m_apt)
        Vector3D_Add(&centroid, &p, &centroid);
    // The average of the five corners lies strictly inside a convex shape, so each inward plane
    // must give it a positive value.
    Vector3D_Scale(&centroid, 0.2f, &centroid);
    for (const Plane& plane : f.m_aplane) {
        EXPECT_NEAR(Vector3D_GetLengthSquared(&plane.m_normal), 1, 1e-5f);
        EXPECT_GT(Vector3D_Dot(&plane.m_normal, &centroid) + plane.m_distance, 0);
    }
    EXPECT_TRUE(f.IsPointInside({5 + 29.0f, -2, 7}));
    EXPECT_FALSE(f.IsPointInside({5 + 31.0f, -2, 7}));
    EXPECT_FALSE(f.IsPointInside({4, -2, 7})); // behind the eye
    // The far rectangle is widened by one unit: h = tan(pi/8) * 30 + 1.
    const float h = static_cast<float>(std::tan(0.7853982 * 0.5) * 30 + 1);
    // h is about 13.43. The width scales that by 16/9 and adds one more unit, which puts the left
    // corners near y = -2 + 24.87.
    EXPECT_NEAR(f.m_apt[Frustum::kFarTopLeft].z, 7 + h, 1e-4f);
    // Right is forward x up = (0, -1, 0) here, so the left corners lie at +y.
    EXPECT_NEAR(f.m_apt[Frustum::kFarTopLeft].y, -2 + (h * 16.0f / 9.0f + 1), 1e-4f);
}

} // namespace
