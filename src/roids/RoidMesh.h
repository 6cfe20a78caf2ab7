// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

// One vertex in the layout of GL_T2F_N3F_V3F.
struct RoidVertex {
    float s, t;
    float nx, ny, nz;
    float x, y, z;
};

// A sphere centred on the origin as indexed triangles, tessellated like the
// GLU quadric sphere (GLU_OUTSIDE, smooth normals, its texture coordinates):
// slices around the z axis starting at +y, stacks from +z down to -z, each
// quad split along the same diagonal, counter-clockwise from outside. The
// zero-area triangles at the poles are left out. Fewer than 2 slices or 1
// stack gives an empty mesh, as GLU draws nothing then.
struct RoidMesh {
    std::vector<RoidVertex> vertices;
    std::vector<unsigned int> indices;

    void BuildSphere(float radius, int slices, int stacks);
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};
