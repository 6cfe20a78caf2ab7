// SPDX-License-Identifier: MIT
#pragma once

#include <GL/gl.h>

#include "math/Plane.h"
#include "math/qmath.h"
#include "world/Body.h"

class Universe;
struct RoidMesh;

// An asteroid: a textured sphere of one of four sizes. All asteroids share
// one texture and one mesh per size and level of detail; each object only
// knows its size class, and its collision radius lives in the Body.
class Roid : public Body {
public:
    enum { kSizeCount = 4, kLevelCount = 3 };

    // Reads the shared settings and builds the meshes if they are absent,
    // and picks a random size class, drawn from the world's field generator
    // (an asteroid of no world draws from one of its own). Needs no GL context.
    explicit Roid(Universe* puniverse);
    // Releases the shared resources if they exist: asteroids die together
    // with their world, and the next world builds them again.
    ~Roid();

    // (Re)reads the shared settings and rebuilds the meshes from them; the
    // GL resources made from the previous set are released. Needs a current
    // GL context only when such resources exist.
    static void ReadSettings();
    // Makes the shared texture and sphere lists for the settings last read,
    // unless they exist; needs a current GL context. The first RenderStart
    // does it, so that a world can be built and ticked with no context.
    static void CreateGLResources();
    // Compiles the twelve sphere lists, lists[size class][level], level 0
    // the finest.
    static void CreatePrerender(int smoothness, GLuint lists[][3]);
    // Brackets a batch of Render calls: shared material and texture are set
    // once (and made first, if need be). The drawing may be deferred to RenderEnd, so the GL state and
    // the model-view matrix must stay as they are until then.
    static void RenderStart();
    // Moves the asteroid to pos; draws it when its centre is inside the
    // frustum, at the level of detail for its distance from the apex.
    bool Render(const TQ3Vector3D& pos, const Frustum& frustum);
    static void RenderEnd();
    // Whether drawing may use static vertex buffers when the context has
    // them (on by default); off, it keeps to client arrays, the path for a
    // context without buffer objects. Takes effect with the next
    // CreateGLResources.
    static void AllowBufferObjects(bool fAllow);
    static bool DrawsFromBufferObjects();

    // Level of detail for a squared distance from the viewer: 2 from the far
    // threshold on (tested first), else 1 from the medium one on, else 0.
    static int LevelOfDetail(float distSquared);

    // Collision radius of a size class, from the radii last read.
    static float RadiusOfSize(int size);
    // The shared triangles of a size class at a level of detail, the same
    // spheres as the display lists.
    static const RoidMesh& GetMesh(int size, int level);

    // Where would a sphere of the given radius, moving from start toward
    // end, first touch this asteroid? The step's length is not considered.
    // When start is inside, the exit point ahead is given. Outputs are left
    // untouched on a miss.
    bool ComputePathIntersection(const TQ3Vector3D& start, const TQ3Vector3D& end, float radius, TQ3Vector3D* hitPoint,
                                 float* hitDistance);

    int m_iSize;

private:
    // This asteroid's own copy of its spheres in the static buffers, placed
    // where it sits within a block of the field (see RoidRender.cpp).
    int m_iHome = -1;
    unsigned m_homeGeneration = 0; // of the buffers the copy was made in
    int m_homeSize = 0;
    TQ3Vector3D m_homeOffset = {0, 0, 0};

    bool RecordHomeDraw(const TQ3Vector3D& pos, int level);
    static void MakeNewHomes();

public:
    static GLuint m_texture;
    static float m_lodDistFar;    // squared
    static float m_lodDistMedium; // squared
    static bool m_fGotSettings;
    static bool m_fGotGLResources; // the texture and the lists exist
    static GLuint m_ahroid[kSizeCount][kLevelCount];

private:
    // Read with the rest of the shared set, so that filling a field does not
    // look them up once per asteroid.
    static float m_minRadius;
    static float m_maxRadius;
    static int m_smoothness; // sphere detail of the finest level
    static int m_cLive;      // asteroids alive, so buffers can be sized for them

    static void ReleaseShared();
    static void BuildMeshes(int smoothness);
    static void CreateBuffers();
};
