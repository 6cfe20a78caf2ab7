// SPDX-License-Identifier: MIT
// The gate's drawing: a spiked cube in bright colours, unlit.
#include "world/Waypoint.h"

#include <GL/gl.h>

#include "math/Plane.h"

namespace {

// A central cube of half-edge 0.1 with a four-sided spike on each face whose
// apex stands 0.4 beyond the face.
const float kCubeHalf = 0.1f;
const float kApex = kCubeHalf + 0.4f;

const GLfloat vdata[14][3] = {
    {kCubeHalf, kCubeHalf, kCubeHalf},
    {kCubeHalf, kCubeHalf, -kCubeHalf},
    {-kCubeHalf, kCubeHalf, -kCubeHalf},
    {-kCubeHalf, kCubeHalf, kCubeHalf},
    {kCubeHalf, -kCubeHalf, kCubeHalf},
    {kCubeHalf, -kCubeHalf, -kCubeHalf},
    {-kCubeHalf, -kCubeHalf, -kCubeHalf},
    {-kCubeHalf, -kCubeHalf, kCubeHalf},
    {0.0f, kApex, 0.0f},
    {-kApex, 0.0f, 0.0f},
    {0.0f, 0.0f, kApex},
    {kApex, 0.0f, 0.0f},
    {0.0f, 0.0f, -kApex},
    {0.0f, -kApex, 0.0f},
};

const GLfloat cdata[14][3] = {
    {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f},
    {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, 0.7f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 1.0f}, {0.9f, 0.0f, 1.0f}, {0.5f, 1.0f, 1.0f}, {1.0f, 0.7f, 0.2f},
};

// Apex first, counter-clockwise seen from outside.
const GLubyte tindices[72] = {
    8,  0, 1, 8,  1, 2, 8,  2, 3, 8,  3, 0, // +y
    9,  3, 2, 9,  2, 6, 9,  6, 7, 9,  7, 3, // -x
    10, 0, 3, 10, 3, 7, 10, 7, 4, 10, 4, 0, // +z
    11, 0, 4, 11, 4, 5, 11, 5, 1, 11, 1, 0, // +x
    12, 1, 5, 12, 5, 6, 12, 6, 2, 12, 2, 1, // -z
    13, 5, 4, 13, 4, 7, 13, 7, 6, 13, 6, 5, // -y
};

} // namespace

void Waypoint::Render(const Frustum& frustum) const
{
    if (!frustum.IsPointInside(m_pos))
        return;

    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vdata);
    glColorPointer(3, GL_FLOAT, 0, cdata);

    glPushMatrix();
    glTranslated((double)m_pos.x, (double)m_pos.y, (double)m_pos.z);
    TQ3Matrix4x4 rotation;
    Q3Matrix4x4_SetQuaternion(&rotation, &m_rotation);
    glMultMatrixf(&rotation.value[0][0]);
    glDrawElements(GL_TRIANGLES, 72, GL_UNSIGNED_BYTE, tindices);
    glPopMatrix();

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glEnable(GL_LIGHTING);
}
