// SPDX-License-Identifier: MIT
#include "roids/RoidMesh.h"

#include <cmath>

#include "math/Constants.h"

// Builds a sphere in two passes: rows of vertices from the +z pole to the -z pole, then triangles
// that refer to them by row and column. The second pass relies on the first having pushed slices +
// 1 vertices per row, the pole rows included. Earlier contents are dropped first, so refused
// arguments leave the mesh empty.
void RoidMesh::BuildSphere(float radius, int slices, int stacks)
{
    vertices.clear();
    indices.clear();
    if (slices < 2 || stacks < 1 || radius < 0.0f)
        return;

    const int columns = slices + 1; // the seam is doubled for the texture
    vertices.reserve(static_cast<size_t>(columns) * (stacks + 1));
    for (int j = 0; j <= stacks; ++j) {
        const double phi = kPi * j / stacks;
        // sin of a rounded pi is not quite zero; the exact value puts the whole last row on the
        // axis.
        const double sinPhi = j == stacks ? 0.0 : std::sin(phi);
        const double cosPhi = std::cos(phi);
        for (int i = 0; i <= slices; ++i) {
            // The last column reuses angle 0, so it meets the first without a crack while s runs
            // on to 0.
            const double theta = i == slices ? 0.0 : 2.0 * kPi * i / slices;
            const float nx = static_cast<float>(std::sin(theta) * sinPhi);
            const float ny = static_cast<float>(std::cos(theta) * sinPhi);
            const float nz = static_cast<float>(cosPhi);
            RoidVertex v;
            v.s = 1.0f - static_cast<float>(i) / slices;
            v.t = 1.0f - static_cast<float>(j) / stacks;
            v.nx = nx;
            v.ny = ny;
            v.nz = nz;
            v.x = nx * radius;
            v.y = ny * radius;
            v.z = nz * radius;
            vertices.push_back(v);
        }
    }

    // With 4 slices a row holds 5 vertices, so at(1, 2) is 11.
    auto at = [columns](int i, int j) { return static_cast<unsigned int>(j * columns + i); };
    // 4 slices and 4 stacks give 4 * (2 * 4 - 2) = 24 triangles; a single stack gives vertices but
    // no triangles.
    for (int j = 0; j < stacks; ++j) {
        for (int i = 0; i < slices; ++i) {
            // The upper triangle collapses at the south pole, the lower one
            // at the north pole.
            if (j + 1 < stacks) {
                indices.push_back(at(i + 1, j + 1));
                indices.push_back(at(i, j + 1));
                indices.push_back(at(i + 1, j));
            }
            if (j > 0) {
                indices.push_back(at(i, j + 1));
                indices.push_back(at(i, j));
                indices.push_back(at(i + 1, j));
            }
        }
    }
}
