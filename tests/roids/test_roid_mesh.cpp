// SPDX-License-Identifier: MIT
#include "gfx/GLError.h"
#include "roids/RoidMesh.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "RoidFixture.h"

namespace {

// One vertex as GL's feedback reports it: position and texture coordinate,
// rounded so that equal vertices compare equal.
using FeedVertex = std::array<long, 5>;
using FeedTriangle = std::array<FeedVertex, 3>;

long Round(float v) { return std::lround(v * 4096.0f); }

// Rotated so the smallest vertex comes first: the same triangle with the
// same winding always reads the same.
FeedTriangle Canonical(FeedTriangle t)
{
    const auto first = std::min_element(t.begin(), t.end());
    std::rotate(t.begin(), first, t.end());
    return t;
}

float Area(const float* a, const float* b, const float* c)
{
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

// Runs draw under GL feedback with identity transforms except a scale that
// keeps a unit sphere inside the clip volume, and returns the triangles of
// non-zero area in object coordinates, sorted.
std::vector<FeedTriangle> Feedback(const std::function<void()>& draw)
{
    std::vector<GLfloat> buffer(1 << 20);
    glViewport(0, 0, 2, 2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 0.5f);
    glDisable(GL_CULL_FACE);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const int count = glRenderMode(GL_RENDER);
    EXPECT_GE(count, 0) << "feedback buffer overflow";
    std::vector<FeedTriangle> triangles;
    for (int i = 0; i < count;) {
        EXPECT_EQ(buffer[i], static_cast<GLfloat>(GL_POLYGON_TOKEN));
        if (buffer[i] != GL_POLYGON_TOKEN)
            break;
        const int n = static_cast<int>(buffer[i + 1]);
        i += 2;
        EXPECT_EQ(n, 3);
        float pos[3][3];
        FeedTriangle t;
        for (int k = 0; k < n && k < 3; ++k, i += 11) {
            const float* v = &buffer[i];
            pos[k][0] = (v[0] - 1.0f) * 2.0f;
            pos[k][1] = (v[1] - 1.0f) * 2.0f;
            pos[k][2] = (v[2] * 2.0f - 1.0f) * 2.0f;
            t[k] = {Round(pos[k][0]), Round(pos[k][1]), Round(pos[k][2]), Round(v[7]), Round(v[8])};
        }
        if (Area(pos[0], pos[1], pos[2]) > 1e-4f)
            triangles.push_back(Canonical(t));
    }
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

class RoidMeshes : public Roids {};

TEST_F(RoidMeshes, SameTrianglesAsTheQuadricSphere)
{
    const int details[] = {1, 2, 4, 5, 7, 9};
    for (int n : details) {
        SCOPED_TRACE(n);
        const float radius = 0.9f;
        const std::vector<FeedTriangle> fromGLU = Feedback([&] {
            GLUquadric* q = gluNewQuadric();
            gluQuadricOrientation(q, GLU_OUTSIDE);
            gluQuadricDrawStyle(q, GLU_FILL);
            gluQuadricNormals(q, GLU_SMOOTH);
            gluQuadricTexture(q, GL_TRUE);
            gluSphere(q, radius, n, n);
            gluDeleteQuadric(q);
        });
        RoidMesh mesh;
        mesh.BuildSphere(radius, n, n);
        const std::vector<FeedTriangle> ours = Feedback([&] {
            if (mesh.indices.empty())
                return;
            glInterleavedArrays(GL_T2F_N3F_V3F, 0, mesh.vertices.data());
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT,
                           mesh.indices.data());
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_NORMAL_ARRAY);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        });
        EXPECT_EQ(ours.size(), fromGLU.size());
        EXPECT_TRUE(ours == fromGLU);
        // n x n quads, less the zero-area halves at the two poles; nothing
        // at all below 2 slices.
        EXPECT_EQ(mesh.TriangleCount(), n < 2 ? 0 : 2 * n * n - 2 * n);
        EXPECT_EQ(GLTakeError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(RoidMesh, NormalsAreOutwardUnitVectors)
{
    RoidMesh mesh;
    mesh.BuildSphere(0.5f, 7, 7);
    for (const RoidVertex& v : mesh.vertices) {
        EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-5f);
        EXPECT_NEAR(v.x, v.nx * 0.5f, 1e-6f);
        EXPECT_NEAR(v.z, v.nz * 0.5f, 1e-6f);
    }
}

} // namespace
