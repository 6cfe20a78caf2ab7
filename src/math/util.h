// SPDX-License-Identifier: MIT
// Scalar helpers, random numbers and distances.
#pragma once

#include "math/FieldRandom.h"
#include "math/qmath.h"

// lo when x is below it, else hi when x is above it, else x; lo wins when
// lo > hi.
float FltClamp(float x, float lo, float hi);
void IntSwap(int& a, int& b);
// True when the two are less than 0.01 apart.
bool FltIsCloseTo(float a, float b);

// Uniform in [0, 1] from the next draw of the world's generator.
float Rand(FieldRandom& random);
// Uniform integer in lo .. hi, both ends included.
int RandRange(FieldRandom& random, int lo, int hi);

// The mappings behind Rand() and RandRange() for one given draw
// (0 .. 2^31 - 1), so the rare top values can be checked directly.
float RandFromRaw(int raw);
int RandRangeFromRaw(int raw, int lo, int hi);

float DistSquared(const TQ3Vector3D& a, const TQ3Vector3D& b);

// The view's right and up, square to facing (a unit vector), from an up
// that need not be: right is unit length, up as long as right x facing.
void ViewRightAndUp(const TQ3Vector3D& facing, const TQ3Vector3D& up, TQ3Vector3D* pright, TQ3Vector3D* pviewUp);
