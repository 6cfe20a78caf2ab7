// SPDX-License-Identifier: MIT
#include "math/Plane.h"

#include <cmath>
#include <initializer_list>

// Builds planes from point triples and joins five of them into a view pyramid for culling. The
// frustum constructor works out the four far corners, stores them with the eye and feeds them in
// threes to Plane::Init, where the order of the points decides which way a normal faces. The point
// test reads the planes and the bounding box reads the stored points, so both must be rebuilt
// together when the view changes.
Plane::Plane(const TQ3Vector3D& p1, const TQ3Vector3D& p2, const TQ3Vector3D& p3) { Init(p1, p2, p3); }

void Plane::Init(const TQ3Vector3D& p1, const TQ3Vector3D& p2, const TQ3Vector3D& p3)
{
    TQ3Vector3D a, b;
    Vector3D_Subtract(&p1, &p2, &a);
    Vector3D_Subtract(&p3, &p2, &b);
    Vector3D_Cross(&a, &b, &m_normal);
    m_distance = -Vector3D_Dot(&m_normal, &p1);
    Normalize();
}

void Plane::Normalize()
{
    // Dividing the distance by the same length keeps the plane in place and makes n.p + d a true
    // distance; the normal must not be zero.
    const float len = std::sqrt(Vector3D_GetLengthSquared(&m_normal));
    m_normal.x /= len;
    m_normal.y /= len;
    m_normal.z /= len;
    m_distance /= len;
}

Frustum::Frustum(float fov, float aspect, const TQ3Vector3D* eye, const TQ3Vector3D* forward, const TQ3Vector3D* up,
                 float distance)
{
    // One extra unit around the far rectangle keeps things at the very edge
    // of the view from popping.
    const double t = std::tan(static_cast<double>(fov) * 0.5);
    // Half the height: with fov pi/2, distance 100 and aspect 2, h is about 101 and w about 203,
    // against 100 and 200 unwidened.
    const float h = static_cast<float>(t * distance + 1.0);
    const float w = h * aspect + 1.0f;

    TQ3Vector3D right, upv, ahead, centre;
    Vector3D_Cross(forward, up, &right);
    Vector3D_Scale(&right, w, &right);
    Vector3D_Scale(up, h, &upv);
    Vector3D_Scale(forward, distance, &ahead);
    Vector3D_Add(eye, &ahead, &centre);

    TQ3Vector3D left, top, bottom;
    Vector3D_Subtract(&centre, &right, &left);
    Vector3D_Add(&centre, &right, &centre); // now the right edge's centre
    Vector3D_Add(&left, &upv, &top);
    Vector3D_Subtract(&left, &upv, &bottom);
    m_apt[kFarTopLeft] = top;
    m_apt[kFarBottomLeft] = bottom;
    Vector3D_Add(&centre, &upv, &m_apt[kFarTopRight]);
    Vector3D_Subtract(&centre, &upv, &m_apt[kFarBottomRight]);
    m_apt[kEye] = *eye;

    const TQ3Vector3D* p = m_apt;
    // Swapping two points in any of these calls would turn that normal outward and reject what is
    // in view.
    m_aplane[kPlaneLeft].Init(p[1], p[4], p[0]);
    m_aplane[kPlaneRight].Init(p[2], p[4], p[3]);
    m_aplane[kPlaneTop].Init(p[0], p[4], p[2]);
    m_aplane[kPlaneBottom].Init(p[3], p[4], p[1]);
    m_aplane[kPlaneFar].Init(p[3], p[1], p[0]);
}

bool Frustum::IsPointInside(const TQ3Vector3D& p) const
{
    for (const Plane& plane : m_aplane) {
        if (0.0f > Vector3D_Dot(&plane.m_normal, &p) + plane.m_distance)
            return false;
    }
    return true;
}

void Frustum::GetBoundingBox(float* minX, float* maxX, float* minY, float* maxY, float* minZ, float* maxZ) const
{
    const TQ3Vector3D& s = m_apt[kFarTopRight];
    *minX = *maxX = s.x;
    *minY = *maxY = s.y;
    *minZ = *maxZ = s.z;
    for (int i : {kFarTopLeft, kFarBottomRight, kFarBottomLeft, kEye}) {
        const TQ3Vector3D& q = m_apt[i];
        if (q.x < *minX)
            *minX = q.x;
        if (q.x > *maxX)
            *maxX = q.x;
        if (q.y < *minY)
            *minY = q.y;
        if (q.y > *maxY)
            *maxY = q.y;
        if (q.z < *minZ)
            *minZ = q.z;
        if (q.z > *maxZ)
            *maxZ = q.z;
    }
}
