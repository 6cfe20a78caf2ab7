// SPDX-License-Identifier: MIT
#include "math/qmath.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks vector, quaternion and matrix routines against hand-worked values and against one
// another. Quaternions are written in the order w, x, y, z, and angles are in radians. AboutAxis
// builds a rotation and Rotate applies it; the product, inverse and matrix tests all compare their
// result with what Rotate gives. Several tests also pass one variable as both input and output,
// which the routines must allow.
const float kHalfPi = 1.5707963f;

void ExpectVec(const TQ3Vector3D& v, float x, float y, float z, float tol = 1e-6f)
{
    EXPECT_VEC_NEAR(v, (TQ3Vector3D{x, y, z}), tol);
}

// The axes used here all have unit length, for example 0.48, 0.6, 0.64. The setter returns the
// address of q, so the value is copied out before q goes away.
TQ3Quaternion AboutAxis(float x, float y, float z, float angle)
{
    TQ3Quaternion q;
    const TQ3Vector3D axis{x, y, z};
    return *Q3Quaternion_SetRotateAboutAxis(&q, &axis, angle);
}

TQ3Vector3D Rotate(const TQ3Vector3D& v, const TQ3Quaternion& q)
{
    TQ3Vector3D out;
    return *Q3Vector3D_TransformQuaternion(&v, &q, &out);
}

TEST(Vector3D, NormalizeGuardsTinyVectors)
{
    struct Case {
        TQ3Vector3D in;
        TQ3Vector3D out;
        float length;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{1e-8f, 0, 0}, {1e-8f, 0, 0}, 0}, // left as it is, not scaled up
        {{3, 4, 0}, {0.6f, 0.8f, 0}, 5},
        {{0, 0, -2}, {0, 0, -1}, 2},
    };
    for (const Case& c : cases) {
        TQ3Vector3D out;
        // Starting at -1 proves that the length is written even when the vector is too short to
        // normalize and 0 is reported.
        float length = -1;
        EXPECT_EQ(Vector3D_Normalize(&c.in, &out, &length), &out);
        ExpectVec(out, c.out.x, c.out.y, c.out.z);
        EXPECT_FLOAT_EQ(length, c.length);
        // The same input again, now in place and without asking for the length.
        TQ3Vector3D same = c.in;
        Vector3D_Normalize(&same, &same);
        ExpectVec(same, c.out.x, c.out.y, c.out.z);
    }
}

TEST(Vector3D, CrossAllowsAliasedOutput)
{
    const TQ3Vector3D a{1, 2, 3}, b{-4, 0.5f, 2};
    TQ3Vector3D expected;
    Vector3D_Cross(&a, &b, &expected);
    // For example x = 2 x 2 - 3 x 0.5 = 2.5 and z = 1 x 0.5 - 2 x (-4) = 8.5.
    ExpectVec(expected, 2.5f, -14.0f, 8.5f);
    // Each operand takes a turn as the output. Storing x before y and z are worked out would spoil
    // them, since both still need the old x.
    TQ3Vector3D a2 = a, b2 = b;
    Vector3D_Cross(&a2, &b, &a2);
    Vector3D_Cross(&a, &b2, &b2);
    ExpectVec(a2, expected.x, expected.y, expected.z);
    ExpectVec(b2, expected.x, expected.y, expected.z);
}

TEST(Quaternion, NormalizeLeavesZeroAndUnitAlone)
{
    struct Case {
        TQ3Quaternion in, out;
    } cases[] = {
        {{2, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0, 3, 0, 4}, {0, 0.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        TQ3Quaternion out;
        // A zero quaternion has no length to divide by and must come back as zero, not NaN; 0, 3,
        // 0, 4 has length 5 and is divided by it.
        Q3Quaternion_Normalize(&c.in, &out);
        EXPECT_FLOAT_EQ(out.w, c.out.w);
        EXPECT_FLOAT_EQ(out.x, c.out.x);
        EXPECT_FLOAT_EQ(out.y, c.out.y);
        EXPECT_FLOAT_EQ(out.z, c.out.z);
    }
    // Just off unit length: untouched, bit for bit.
    const TQ3Quaternion nearUnit{0.70710677f, 0.70710677f, 0, 0};
    TQ3Quaternion out;
    Q3Quaternion_Normalize(&nearUnit, &out);
    // Exact comparison on purpose: EXPECT_FLOAT_EQ would accept a last-digit change from a
    // needless division.
    EXPECT_EQ(out.w, nearUnit.w);
    EXPECT_EQ(out.x, nearUnit.x);
}

TEST(Quaternion, RotateAboutZTakesXToY) { ExpectVec(Rotate({1, 0, 0}, AboutAxis(0, 0, 1, kHalfPi)), 0, 1, 0); }

TEST(Quaternion, MultiplyAppliesFirstThenSecond)
{
    TQ3Quaternion identity, out;
    Q3Quaternion_SetIdentity(&identity);
    const TQ3Quaternion a = AboutAxis(1, 0, 0, kHalfPi);
    const TQ3Quaternion b = AboutAxis(0, 1, 0, kHalfPi);
    // Identity must be neutral on either side of the product.
    for (const TQ3Quaternion* q : {&a, &b}) {
        Q3Quaternion_Multiply(q, &identity, &out);
        EXPECT_FLOAT_EQ(out.w, q->w);
        EXPECT_FLOAT_EQ(out.x, q->x);
        Q3Quaternion_Multiply(&identity, q, &out);
        EXPECT_FLOAT_EQ(out.w, q->w);
        EXPECT_FLOAT_EQ(out.x, q->x);
    }
    Q3Quaternion_Multiply(&a, &b, &out);
    // (1, 0, 0) is left by the x turn and taken to -z by the y turn; the
    // other order would give +y.
    const TQ3Vector3D cases[] = {{0, 0, -1}, {1, 0, 0}, {0.3f, -0.5f, 0.8f}};
    // The last vector has no zero component, so a wrong sign or a swapped term cannot hide as it
    // could with an axis vector.
    for (const TQ3Vector3D& v : cases) {
        const TQ3Vector3D stepwise = Rotate(Rotate(v, a), b);
        const TQ3Vector3D combined = Rotate(v, out);
        ExpectVec(combined, stepwise.x, stepwise.y, stepwise.z);
    }
    ExpectVec(Rotate({1, 0, 0}, out), 0, 0, -1);
    // Output aliasing the first input.
    TQ3Quaternion a2 = a;
    // The product must be complete before it is stored, because each component needs all four of
    // the first input.
    Q3Quaternion_Multiply(&a2, &b, &a2);
    EXPECT_FLOAT_EQ(a2.w, out.w);
    EXPECT_FLOAT_EQ(a2.z, out.z);
}

TEST(Quaternion, InvertUndoesRotation)
{
    const TQ3Quaternion q = AboutAxis(0.6f, 0, 0.8f, 1.1f);
    TQ3Quaternion inv;
    Q3Quaternion_Invert(&q, &inv);
    const TQ3Vector3D v{0.2f, -1, 3};
    const TQ3Vector3D back = Rotate(Rotate(v, q), inv);
    // The looser tolerance leaves room for the rounding of two rotations on a vector about 3 units
    // long.
    ExpectVec(back, v.x, v.y, v.z, 1e-5f);
}

TEST(Quaternion, VectorToVector)
{
    // A quaternion holds half the angle: a quarter turn has w = cos(45 degrees) and an axis part
    // of sin(45 degrees), both 0.7071, while a half turn has w = 0.
    struct Case {
        TQ3Vector3D from, to;
        TQ3Quaternion expected;
    } cases[] = {
        // Opposite: the tie between x and y of `to` goes to x, a half turn about y.
        {{0, 0, -1}, {0, 0, 1}, {0, 0, 1, 0}},
        {{1, 0, 0}, {1, 0, 0}, {1, 0, 0, 0}},
        // A quarter turn about z.
        {{1, 0, 0}, {0, 1, 0}, {0.70710677f, 0, 0, 0.70710677f}},
    };
    for (const Case& c : cases) {
        TQ3Quaternion q;
        Q3Quaternion_SetRotateVectorToVector(&q, &c.from, &c.to);
        EXPECT_NEAR(q.w, c.expected.w, 1e-6f);
        EXPECT_NEAR(q.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(q.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(q.z, c.expected.z, 1e-6f);
        // Beyond the expected components, the result must really carry `from` onto `to`.
        const TQ3Vector3D turned = Rotate(c.from, q);
        ExpectVec(turned, c.to.x, c.to.y, c.to.z);
    }
}

TEST(Quaternion, VectorToVectorNearlyOppositeIsStillARotation)
{
    // from + to is not zero but far below the float epsilon: the result
    // must still be a unit rotation, not a near-zero quaternion.
    const TQ3Vector3D to{0, 0, 1};
    // The sum with `to` is (0, 1e-8, 0). The square of 1e-8 vanishes beside 1 in float, so this
    // still counts as a unit vector.
    const TQ3Vector3D from{0, 1e-8f, -1};
    TQ3Quaternion q;
    Q3Quaternion_SetRotateVectorToVector(&q, &from, &to);
    EXPECT_NEAR(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, 1.0f, 1e-5f);
    ExpectVec(Rotate(from, q), 0, 0, 1, 1e-5f);
}

// GL reads the 16 floats column by column: v'[i] = sum_j m[j*4 + i] * v[j].
TQ3Vector3D ApplyAsGL(const TQ3Matrix4x4& m, const TQ3Vector3D& v)
{
    // The four stored rows follow each other in memory, so value[j][i] is f[j * 4 + i] and stored
    // row j serves as GL's column j.
    const float* f = &m.value[0][0];
    // The fourth component of 1 lets stored row 3, GL's translation, take part, so a stray offset
    // would show in the result.
    const float in[4] = {v.x, v.y, v.z, 1};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        out[i] = 0;
        for (int j = 0; j < 4; ++j)
            out[i] += f[j * 4 + i] * in[j];
    }
    return {out[0], out[1], out[2]};
}

TEST(Matrix4x4, MatchesQuaternionUnderGLLayout)
{
    // The third axis is oblique, so all nine rotation entries come into play, not just those of
    // one plane.
    const TQ3Quaternion rotations[] = {
        AboutAxis(0, 0, 1, kHalfPi),
        AboutAxis(1, 0, 0, -0.4f),
        AboutAxis(0.48f, 0.6f, 0.64f, 2.5f),
    };
    const TQ3Vector3D v{0.3f, -2, 1.5f};
    for (const TQ3Quaternion& q : rotations) {
        TQ3Matrix4x4 m;
        Q3Matrix4x4_SetQuaternion(&m, &q);
        const TQ3Vector3D byGL = ApplyAsGL(m, v);
        const TQ3Vector3D byQ = Rotate(v, q);
        ExpectVec(byGL, byQ.x, byQ.y, byQ.z, 1e-5f);
        // ApplyAsGL does not compute the fourth output, so these entries are checked directly: no
        // scaling by w, no perspective and no shift.
        EXPECT_EQ(m.value[3][3], 1.0f);
        EXPECT_EQ(m.value[0][3], 0.0f);
        EXPECT_EQ(m.value[3][0], 0.0f);
    }
    // A quarter turn about z: the first stored row is the image of x, (0, 1, 0).
    TQ3Matrix4x4 m;
    const TQ3Quaternion qz = AboutAxis(0, 0, 1, kHalfPi);
    Q3Matrix4x4_SetQuaternion(&m, &qz);
    EXPECT_NEAR(m.value[0][0], 0, 1e-6f);
    EXPECT_NEAR(m.value[0][1], 1, 1e-6f);
    // The second stored row is the image of y, (-1, 0, 0). A transposed matrix would swap the
    // signs of this entry and the one above.
    EXPECT_NEAR(m.value[1][0], -1, 1e-6f);
}

} // namespace
