// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "math/qmath.h"
#include "world/OcclusionGrid.h"

class Roid;

struct RoidCandidate {
    Roid* proid;
    TQ3Vector3D site;
};

// A world's state for choosing the asteroids its frames draw
// (Universe::DrawRoidsInView), kept from frame to frame so that a frame
// allocates nothing; one per world, so that two worlds (the menus' backdrop
// and a race, or tests) never share a schedule.
struct RoidSelection {
    std::vector<RoidCandidate> candidates;
    std::vector<float> depths;
    std::vector<int> order;
    std::vector<char> fate; // of each candidate
    OcclusionGrid grid;
    // Frames left before the occlusion test is tried again.
    int cFramesUntilTry = 0;
    // Whether grid holds this frame's asteroids, until the sky has used it.
    bool fGridOfThisFrame = false;
    // Room for the sky's rectangles (OcclusionGrid::OpenRects).
    std::vector<OcclusionGrid::PixelRect> skyRects;
};
