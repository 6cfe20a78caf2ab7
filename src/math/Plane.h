// SPDX-License-Identifier: MIT
// Planes and the view frustum used for culling.
#pragma once

#include "math/qmath.h"

// n.p + d = 0 with a unit normal; p is on the inner side when n.p + d >= 0.
class Plane {
public:
    Plane() = default;
    Plane(const TQ3Vector3D& p1, const TQ3Vector3D& p2, const TQ3Vector3D& p3);

    // Plane through the three points; seen from the side the normal points
    // to, p1 -> p2 -> p3 runs clockwise. The points must not be collinear.
    void Init(const TQ3Vector3D& p1, const TQ3Vector3D& p2, const TQ3Vector3D& p3);
    void Normalize();

    TQ3Vector3D m_normal{0.0f, 0.0f, 0.0f};
    float m_distance = 0.0f;
};

// A pyramid from the eye to a far rectangle widened by about a unit on each
// side, so things at the edge of the view are never culled. No near plane.
class Frustum {
public:
    enum { kFarTopLeft = 0, kFarBottomLeft = 1, kFarTopRight = 2, kFarBottomRight = 3, kEye = 4 };
    enum { kPlaneLeft = 0, kPlaneRight = 1, kPlaneTop = 2, kPlaneBottom = 3, kPlaneFar = 4 };

    // fov: full vertical field of view in radians (below pi); aspect: width
    // over height; forward and up: perpendicular unit vectors; distance: eye
    // to far plane, positive.
    Frustum(float fov, float aspect, const TQ3Vector3D* eye, const TQ3Vector3D* forward, const TQ3Vector3D* up,
            float distance);

    // On or inside all five planes.
    bool IsPointInside(const TQ3Vector3D& p) const;
    // Axis-aligned box around the far rectangle and the eye.
    void GetBoundingBox(float* minX, float* maxX, float* minY, float* maxY, float* minZ, float* maxZ) const;

    TQ3Vector3D m_apt[5] = {}; // far corners, then the eye
    Plane m_aplane[5];         // normals point inward
};
