// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

#include <vector>

class PilotField;

// The line the pilot means to fly: a clear path from the ship's start through
// every gate, as points about half a unit apart with their distance along it.
struct PilotRoute {
    std::vector<TQ3Vector3D> apt;
    std::vector<float> aArc;      // distance along the route to each point
    std::vector<int> aiGatePoint; // the point of each gate's centre

    // The point nearest to p among those from iHint back a little to some way
    // on (the ship only moves forward along it).
    int NearestPoint(const TQ3Vector3D& p, int iHint) const;
    // The point at arc length s, or the end.
    TQ3Vector3D PointAtArc(float s) const;
};

// Searches a grid of half units for a clear path from pts[0] through
// pts[1..count-1] in order, then straightens it wherever a straight stretch
// stays clear. Where no path is found within the search's budget, that leg
// is a straight line (the flight then goes round what it meets).
void PlanPilotRoute(const PilotField& field, const TQ3Vector3D* apt, int count, PilotRoute* proute);

// Plans again from p to gate iGate (the rest of the route stays), for a
// flight that has strayed from the line and cannot win it back.
void ReplanToGate(const PilotField& field, const TQ3Vector3D& p, int iGate, PilotRoute* proute);
