// SPDX-License-Identifier: MIT
#include "math/util.h"

#include <cmath>

// Turns raw generator draws into floats and bounded integers, and adds stateless scalar and vector
// helpers. Rand and RandRange each consume one draw and leave the arithmetic to the FromRaw pair.
float FltClamp(float x, float lo, float hi)
{
    if (lo > x)
        return lo;
    if (x > hi)
        return hi;
    return x;
}

void IntSwap(int& a, int& b)
{
    const int t = a;
    a = b;
    b = t;
}

bool FltIsCloseTo(float a, float b)
{
    const float diff = std::fabs(a - b);
    return static_cast<double>(diff) < 0.01;
}

float RandFromRaw(int raw)
{
    // The top 64 raw values round up to exactly 1.0.
    return static_cast<float>(raw * (1.0 / 2147483648.0));
}

int RandRangeFromRaw(int raw, int lo, int hi)
{
    const float v = RandFromRaw(raw) * static_cast<float>(hi - lo + 1);
    // Floor, not a truncating cast, keeps negative ranges even: with lo -2 and v 0.5 the sum -1.5
    // gives -2, where a cast would give -1.
    const int result = static_cast<int>(std::floor(static_cast<double>(v) + lo));
    // Rand() can be exactly 1.0, which would land one past hi.
    return result > hi ? hi : result;
}

float Rand(FieldRandom& random) { return RandFromRaw(random.Next()); }

int RandRange(FieldRandom& random, int lo, int hi) { return RandRangeFromRaw(random.Next(), lo, hi); }

float DistSquared(const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void ViewRightAndUp(const TQ3Vector3D& facing, const TQ3Vector3D& up, TQ3Vector3D* pright, TQ3Vector3D* pviewUp)
{
    // facing is read again after pright is written, so pright must not point at it.
    Vector3D_Cross(&facing, &up, pright);
    Vector3D_Normalize(pright, pright);
    Vector3D_Cross(pright, &facing, pviewUp);
}
