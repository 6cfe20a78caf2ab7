// SPDX-License-Identifier: MIT
#pragma once

inline constexpr double kPi = 3.14159265358979323846;
// Pi rounded to float: the turn rate and the cockpit's heading have always
// been computed with it, and widening it now would change every flight.
inline constexpr float kPiFloat = float(kPi);

// The one perspective of every 3D view: the vertical field of view and the
// near and far clipping distances handed to gluPerspective. The world's
// frustum culling uses the same angle in radians.
inline constexpr double kFieldOfViewDegrees = 45.0;
inline constexpr float kFieldOfViewRadians = float(kFieldOfViewDegrees * kPi / 180.0);
inline constexpr float kNearClipDistance = 0.1f;
inline constexpr double kFarClipDistance = 100.0;
