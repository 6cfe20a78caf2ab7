// SPDX-License-Identifier: MIT
#include "world/Waypoint.h"

namespace {

const TQ3Vector3D kSpinAxis = {0.0f, 1.0f, 0.0f};

} // namespace

Waypoint::Waypoint(Universe* puniverse)
    : Body(puniverse)
{
    SetDefaults();
}

Waypoint::Waypoint(Universe* puniverse, const TQ3Vector3D& pos)
    : Body(puniverse, pos)
{
    SetDefaults();
}

// Both constructors end here, so a gate spins about the y axis with the same radius whichever way
// it is built.
void Waypoint::SetDefaults()
{
    SetRotationRate(kSpinAxis, kSpinRate);
    SetSize(kRadius);
}
