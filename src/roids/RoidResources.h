// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "math/FieldRandom.h"
#include "roids/RoidHandOvers.h"
#include "roids/RoidMesh.h"

struct RoidBatch;

// What a world's asteroids share: the settings they are built and drawn
// with, the sphere of each size class at each level of detail, and the GL
// objects and batch state their drawing makes. A world owns one, so that it
// lives and dies with that world; a world built with no GL context makes no
// GL objects here until its first frame. The GL objects are released with
// it, which then needs the context they were made in.
class RoidResources {
public:
    static constexpr int kSizeCount = 4;
    static constexpr int kLevelCount = 3;

    RoidResources();
    ~RoidResources();
    RoidResources(const RoidResources&) = delete;
    RoidResources& operator=(const RoidResources&) = delete;

    // Makes the texture and sphere lists for the settings last read, unless
    // they exist; needs a current GL context. Roid::RenderStart does it.
    void CreateGLResources();
    // Whether drawing may use static vertex buffers when the context has
    // them (on by default); off, it keeps to client arrays, the path for a
    // context without buffer objects. Takes effect with the next
    // CreateGLResources.
    void AllowBufferObjects(bool fAllow);
    bool DrawsFromBufferObjects() const;

    // Level of detail for a squared distance from the viewer: 2 from the far
    // threshold on (tested first), else 1 from the medium one on, else 0.
    int LevelOfDetail(float distSquared) const;
    // The sphere detail of each level for the finest level's smoothness.
    static int DetailOfLevel(int smoothness, int level);
    // Collision radius of a size class, from the radii last read.
    float RadiusOfSize(int size) const;
    // The triangles of a size class at a level of detail, the same spheres
    // as the display lists.
    const RoidMesh& GetMesh(int size, int level) const { return m_amesh[size][level]; }
    // When this world's frames hand their asteroids to the rasteriser.
    RoidHandOvers& GetHandOvers() { return m_handOvers; }

    unsigned int m_texture = 0;   // "roid-128.jpg"
    float m_lodDistFar = 0.0f;    // squared
    float m_lodDistMedium = 0.0f; // squared
    bool m_fGotSettings = false;
    bool m_fGotGLResources = false; // the texture and the lists exist
    unsigned int m_ahroid[kSizeCount][kLevelCount] = {};

private:
    friend class Roid;

    // Read with the rest of the set, so that filling a field does not look
    // them up once per asteroid.
    float m_minRadius = 0.0f;
    float m_maxRadius = 0.0f;
    int m_smoothness = 0; // sphere detail of the finest level
    int m_cLive = 0;      // asteroids alive, so buffers can be sized for them
    RoidMesh m_amesh[kSizeCount][kLevelCount];
    // Sizes for asteroids of no world (tests, benchmarks), so that they
    // never shift a world's sequence.
    FieldRandom m_randomLoose{0};
    // The GL side (RoidRender.cpp), made by the first call that draws or
    // asks about buffers and freed through m_dropBatch, so that a world that
    // only flies links no GL.
    RoidBatch* m_pbatch = nullptr;
    void (*m_dropBatch)(RoidResources& resources, bool fFree) = nullptr;
    RoidBatch& Batch();
    // Frees the textures, lists and buffers, forgets what the last frame
    // placed, and with fFree deletes the batch itself.
    void ReleaseBatch(bool fFree);
    RoidHandOvers m_handOvers;

    void BuildMeshes();
    // Frees the GL objects, if any, and the batch's state.
    void Release();
    void CreateBuffers();
};
