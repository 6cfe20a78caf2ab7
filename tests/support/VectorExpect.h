// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

#include <gtest/gtest.h>

#include <cmath>

// Component-wise within tol (0: exactly equal); NaN never matches.
inline ::testing::AssertionResult VecNear(const TQ3Vector3D& a, const TQ3Vector3D& b, float tol)
{
    // Comparisons with NaN are false, so a NaN component breaks the chain and ends in the failure
    // branch. Equal infinities fail as well, because their difference is NaN.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << "), tolerance " << tol;
}

// Expands to a bare EXPECT_TRUE, so callers can stream extra text after it.
#define EXPECT_VEC_NEAR(a, b, tol) EXPECT_TRUE(VecNear((a), (b), (tol)))
#define EXPECT_VEC_EQ(a, b) EXPECT_TRUE(VecNear((a), (b), 0.0f))
