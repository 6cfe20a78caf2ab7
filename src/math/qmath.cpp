// SPDX-License-Identifier: MIT
#include "math/qmath.h"

#include <cfloat>
#include <cmath>

namespace {
// Arithmetic on vectors and quaternions that keeps no state between calls. Results go through the
// out pointer, which is also returned so that calls can nest. Component-wise functions finish
// reading a component before they overwrite it, and the products copy their inputs first, which is
// what lets out alias an input. Turning a vector is built from the quaternion conjugate and two
// products, so the product's operand order and the matrix layout must agree with each other.
const float kEpsilon = FLT_EPSILON; // 2^-23
}

TQ3Vector3D* Vector3D_Scale(const TQ3Vector3D* v, float s, TQ3Vector3D* out)
{
    out->x = v->x * s;
    out->y = v->y * s;
    out->z = v->z * s;
    return out;
}

TQ3Vector3D* Vector3D_Add(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
    return out;
}

TQ3Vector3D* Vector3D_Subtract(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
    return out;
}

float Vector3D_Dot(const TQ3Vector3D* a, const TQ3Vector3D* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }

float Vector3D_GetLengthSquared(const TQ3Vector3D* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

TQ3Vector3D* Vector3D_Cross(const TQ3Vector3D* a, const TQ3Vector3D* b, TQ3Vector3D* out)
{
    const TQ3Vector3D ca = *a; // out may be a or b
    const TQ3Vector3D cb = *b;
    out->x = ca.y * cb.z - ca.z * cb.y;
    out->y = ca.z * cb.x - ca.x * cb.z;
    out->z = ca.x * cb.y - ca.y * cb.x;
    return out;
}

TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out, float* length)
{
    const float len = std::sqrt(Vector3D_GetLengthSquared(v));
    if (len < kEpsilon) {
        *out = *v;
        *length = 0.0f;
        return out;
    }
    *length = len;
    return Vector3D_Scale(v, 1.0f / len, out);
}

TQ3Vector3D* Vector3D_Normalize(const TQ3Vector3D* v, TQ3Vector3D* out)
{
    float length;
    return Vector3D_Normalize(v, out, &length);
}

TQ3Quaternion* Q3Quaternion_SetIdentity(TQ3Quaternion* q)
{
    q->w = 1.0f;
    q->x = q->y = q->z = 0.0f;
    return q;
}

TQ3Quaternion* Q3Quaternion_Invert(const TQ3Quaternion* q, TQ3Quaternion* out)
{
    out->w = q->w;
    out->x = -q->x;
    out->y = -q->y;
    out->z = -q->z;
    return out;
}

TQ3Quaternion* Q3Quaternion_Normalize(const TQ3Quaternion* q, TQ3Quaternion* out)
{
    const float s = q->w * q->w + q->x * q->x + q->y * q->y + q->z * q->z;
    // s is the squared length, so the first test catches lengths below about 0.00035, not below
    // kEpsilon itself. The second leaves a quaternion that is already unit to within rounding bit
    // for bit as it was.
    if (s < kEpsilon || (1.0f - kEpsilon < s && s < 1.0f + kEpsilon)) {
        *out = *q;
        return out;
    }
    const float r = static_cast<float>(1.0 / std::sqrt(static_cast<double>(s)));
    out->w = q->w * r;
    out->x = q->x * r;
    out->y = q->y * r;
    out->z = q->z * r;
    return out;
}

TQ3Quaternion* Q3Quaternion_Multiply(const TQ3Quaternion* a, const TQ3Quaternion* b, TQ3Quaternion* out)
{
    // Copies are needed because w is written first and the three lines after it still read both w
    // values.
    const TQ3Quaternion ca = *a;
    const TQ3Quaternion cb = *b;
    out->w = cb.w * ca.w - ca.x * cb.x - ca.y * cb.y - ca.z * cb.z;
    out->x = ca.x * cb.w + cb.x * ca.w + cb.y * ca.z - ca.y * cb.z;
    out->y = ca.y * cb.w + cb.y * ca.w + ca.x * cb.z - cb.x * ca.z;
    // The order matters: with a = (0, 1, 0, 0) and b = (0, 0, 1, 0), written w first, z comes out
    // as -1; with a and b swapped it is +1.
    out->z = ca.z * cb.w + cb.z * ca.w + cb.x * ca.y - cb.y * ca.x;
    return out;
}

TQ3Quaternion* Q3Quaternion_SetRotateAboutAxis(TQ3Quaternion* q, const TQ3Vector3D* axis, float angle)
{
    // Half the angle, because the rotation applies the quaternion twice, once on each side of the
    // vector. A quarter turn gives s = c = 0.7071. An axis that is not of unit length gives a
    // quaternion that is not unit either.
    const float s = std::sin(angle * 0.5f);
    const float c = std::cos(angle * 0.5f);
    const TQ3Vector3D a = *axis;
    q->w = c;
    q->x = s * a.x;
    q->y = s * a.y;
    q->z = s * a.z;
    return q;
}

namespace {
// A unit vector at right angles to the unit vector v, taken from the
// coordinate axis of v's smallest component.
TQ3Vector3D PerpendicularTo(const TQ3Vector3D& v)
{
    const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    TQ3Vector3D e{0.0f, 0.0f, 0.0f};
    // The smallest component of a unit vector is at most 0.577, so the difference formed below is
    // at least 0.816 long and can be normalised without trouble. A larger component could leave
    // next to nothing of it.
    if (ax > ay) {
        if (ay > az)
            e.z = 1.0f;
        else
            e.y = 1.0f;
    } else {
        if (ax > az)
            e.z = 1.0f;
        else
            e.x = 1.0f;
    }
    TQ3Vector3D h;
    Vector3D_Scale(&v, Vector3D_Dot(&e, &v), &h);
    Vector3D_Subtract(&h, &e, &h);
    return *Vector3D_Normalize(&h, &h);
}
} // namespace

TQ3Quaternion* Q3Quaternion_SetRotateVectorToVector(TQ3Quaternion* q, const TQ3Vector3D* from, const TQ3Vector3D* to)
{
    const TQ3Vector3D t = *to;
    TQ3Vector3D h;
    Vector3D_Add(from, &t, &h);
    const float len = std::sqrt(Vector3D_GetLengthSquared(&h));
    if (len >= kEpsilon) {
        Vector3D_Scale(&h, 1.0f / len, &h);
    } else {
        // Opposite or all but opposite: the tiny half-way vector would give a
        // near-zero quaternion that shrinks whatever it turns, so take a half
        // turn about an axis at right angles instead.
        h = PerpendicularTo(t);
    }
    // With h half-way between the two unit vectors, the dot product is the cosine of half the
    // angle and the cross product is the axis times its sine. From (1, 0, 0) to (0, 1, 0), h is
    // (0.7071, 0.7071, 0), which gives w = z = 0.7071, a quarter turn about z. When h is the
    // perpendicular instead, w is 0: a half turn.
    TQ3Vector3D c;
    Vector3D_Cross(&h, &t, &c);
    q->w = Vector3D_Dot(&h, &t);
    q->x = c.x;
    q->y = c.y;
    q->z = c.z;
    return q;
}

TQ3Vector3D* Q3Vector3D_TransformQuaternion(const TQ3Vector3D* v, const TQ3Quaternion* q, TQ3Vector3D* out)
{
    const TQ3Quaternion pure{0.0f, v->x, v->y, v->z};
    TQ3Quaternion conj, t, r;
    // This only conjugates, so a q of length n would scale the result by n squared.
    Q3Quaternion_Invert(q, &conj);
    // t = pure (x) conj, then r = q (x) t; Multiply(a, b) forms b (x) a.
    Q3Quaternion_Multiply(&conj, &pure, &t);
    Q3Quaternion_Multiply(&t, q, &r);
    out->x = r.x;
    out->y = r.y;
    out->z = r.z;
    return out;
}

TQ3Matrix4x4* Q3Matrix4x4_SetQuaternion(TQ3Matrix4x4* m, const TQ3Quaternion* q)
{
    const float x2 = 2.0f * q->x, y2 = 2.0f * q->y, z2 = 2.0f * q->z;
    const float xx2 = q->x * x2, yy2 = q->y * y2, zz2 = q->z * z2;
    const float xy2 = q->x * y2, xz2 = q->x * z2, yz2 = q->y * z2;
    const float wx2 = q->w * x2, wy2 = q->w * y2, wz2 = q->w * z2;
    float(*v)[4] = m->value;
    // GL reads the floats column by column, so each row here is the image of one axis. For a
    // quarter turn about z, zz2 and wz2 are both 1 and the first row becomes (0, 1, 0): x turns
    // into y. The 1 on the diagonal holds only for a unit q.
    v[0][0] = 1.0f - yy2 - zz2;
    v[0][1] = xy2 + wz2;
    v[0][2] = xz2 - wy2;
    v[0][3] = 0.0f;
    v[1][0] = xy2 - wz2;
    v[1][1] = 1.0f - xx2 - zz2;
    v[1][2] = yz2 + wx2;
    v[1][3] = 0.0f;
    v[2][0] = xz2 + wy2;
    v[2][1] = yz2 - wx2;
    v[2][2] = 1.0f - xx2 - yy2;
    v[2][3] = 0.0f;
    v[3][0] = 0.0f;
    v[3][1] = 0.0f;
    v[3][2] = 0.0f;
    v[3][3] = 1.0f;
    return m;
}
