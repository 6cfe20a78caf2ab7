// SPDX-License-Identifier: MIT
#pragma once

#include "math/Plane.h"
#include "math/qmath.h"
#include "roids/RoidResources.h"
#include "world/Body.h"

class Universe;

// An asteroid: a textured sphere of one of four sizes. A world's asteroids
// share one texture and one mesh per size and level of detail, kept in the
// world's RoidResources; each object only knows its size class, and its
// collision radius lives in the Body.
class Roid : public Body {
public:
    enum { kSizeCount = RoidResources::kSizeCount, kLevelCount = RoidResources::kLevelCount };

    // An asteroid of that world, on its resources: reads their settings if
    // they are absent, and picks a random size class drawn from the world's
    // field generator. Needs no GL context.
    explicit Roid(Universe* puniverse);
    // An asteroid of no world (tests, benchmarks), on the given resources,
    // its size drawn from a generator of theirs.
    explicit Roid(RoidResources& resources);
    ~Roid();
    Roid(const Roid&) = delete;
    Roid& operator=(const Roid&) = delete;

    // (Re)reads the shared settings and rebuilds the meshes from them; the
    // GL resources made from the previous set are released. Needs a current
    // GL context only when such resources exist.
    static void ReadSettings(RoidResources& resources);
    // Compiles the twelve sphere lists, lists[size class][level], level 0
    // the finest, at the radii last read.
    static void CreatePrerender(const RoidResources& resources, int smoothness, unsigned int lists[][kLevelCount]);
    // Brackets a batch of Render calls: shared material and texture are set
    // once (and made first, if need be). The drawing may be deferred to
    // RenderEnd, so the GL state and the model-view matrix must stay as they
    // are until then.
    static void RenderStart(RoidResources& resources);
    // Moves the asteroid to pos; draws it when its centre is inside the
    // frustum, at the level of detail for its distance from the apex.
    bool Render(const TQ3Vector3D& pos, const Frustum& frustum);
    // Draws what the batch holds so far and hands it to the rasteriser
    // (unless the frame has had its two hand-overs), so that its threads
    // work while the caller goes on with the CPU's share of the frame; the
    // batch stays open.
    static void RenderSoFar(RoidResources& resources);
    static void RenderEnd(RoidResources& resources);

    // Where would a sphere of the given radius, moving from start toward
    // end, first touch this asteroid? The step's length is not considered.
    // When start is inside, the exit point ahead is given. Outputs are left
    // untouched on a miss.
    bool ComputePathIntersection(const TQ3Vector3D& start, const TQ3Vector3D& end, float radius, TQ3Vector3D* hitPoint,
                                 float* hitDistance);

    int m_iSize;

private:
    Roid(Universe* puniverse, RoidResources& resources, FieldRandom& random);

    RoidResources* m_presources; // the world's, which outlive its asteroids
    // This asteroid's own copy of its spheres in the static buffers, placed
    // where it sits within a block of the field (see RoidRender.cpp).
    int m_iHome = -1;
    unsigned m_homeGeneration = 0; // of the buffers the copy was made in
    int m_homeSize = 0;
    TQ3Vector3D m_homeOffset = {0, 0, 0};

    bool RecordHomeDraw(const TQ3Vector3D& pos, int level);
    static void MakeNewHomes(RoidResources& resources);
    // In parts: handed to the rasteriser part by part as it is drawn.
    static void DrawBatch(RoidResources& resources, bool fInParts);
};
