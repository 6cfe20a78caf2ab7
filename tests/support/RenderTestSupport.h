// SPDX-License-Identifier: MIT
// Helpers shared by the world-drawing tests and the frame benchmark: placing
// the ship, the renderer's frustum, frame read-back, a catcher for GL errors
// and a PNG writer for pictures a person looks at.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/GLErrorCatcher.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "math/qmath.h"
#include "support/TestFiles.h"
#include "world/Camera.h"
#include "world/Universe.h"

namespace rendertest {

// Points the ship from pos at target, whatever it faced before.
inline void AimShip(Universe* puniverse, const TQ3Vector3D& pos, const TQ3Vector3D& target)
{
    Camera* pcamera = puniverse->GetCamera();
    Q3Quaternion_SetIdentity(&pcamera->m_rotation);
    pcamera->SetPos(pos);
    pcamera->m_ptLookAt = {pos.x, pos.y, pos.z - 1.0f};
    pcamera->TurnToFace(target.x, target.y, target.z);
}

// The frustum the renderer builds for the ship's current view.
inline Frustum ViewFrustum(const Universe& universe, float aspect)
{
    const Camera* pcamera = universe.GetCamera();
    TQ3Vector3D facing, apex;
    pcamera->GetFacingNormal(&facing);
    Vector3D_Subtract(&pcamera->m_pos, &facing, &apex);
    const float depth = universe.PointToFrustumDepth(pcamera->m_pos) + 1.0f;
    return Frustum(kFieldOfViewRadians, aspect, &apex, &facing, &pcamera->m_up, depth);
}

// The plain walk over the frustum's whole bounding box, negative coordinates
// dropped and upper bounds excluded, z innermost: visit(proid, site) for
// every filled site, in view or not. Returns the number of sites looked at.
template <typename Visit> long WalkWholeBoundingBox(const Universe& universe, const Frustum& frustum, Visit visit)
{
    float b[6];
    frustum.GetBoundingBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = (int)std::floor(std::max(b[2 * a], 0.0f));
        hi[a] = (int)std::ceil(b[2 * a + 1]);
    }
    long cSites = 0;
    for (int x = lo[0]; x < hi[0]; ++x)
        for (int y = lo[1]; y < hi[1]; ++y)
            for (int z = lo[2]; z < hi[2]; ++z) {
                ++cSites;
                if (Roid* proid = universe.RoidAtSite(x, y, z))
                    visit(proid, TQ3Vector3D{(float)x, (float)y, (float)z});
            }
    return cSites;
}

struct Rgb {
    int r, g, b;
};

// The colour buffer, bottom row first as GL keeps it.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb At(int x, int y) const
    {
        const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

// Depth values, bottom row first. The sky and the overlays write none, so
// anything nearer than 1 is scene geometry.
inline std::vector<float> ReadDepth(int width, int height)
{
    std::vector<float> depth(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    return depth;
}

inline Frame ReadFrame(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(3 * static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.rgb.data());
    return frame;
}

// Writes the frame as an RGB PNG, top row first. Writes to a temporary name
// first so a reader never sees half a file.
inline bool WritePng(const Frame& frame, const std::string& path)
{
    return ::WritePng(path, frame.width, frame.height, [&frame](int x, int y) {
        const Rgb p = frame.At(x, frame.height - 1 - y);
        return RGB{uint8_t(p.r), uint8_t(p.g), uint8_t(p.b)};
    });
}

} // namespace rendertest
