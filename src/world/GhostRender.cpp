// SPDX-License-Identifier: MIT
// The best run's ghost: a small translucent octahedron in the gate's
// colours, unlit, flying the best line in step with the race clock.
#include "world/Universe.h"

#include <GL/gl.h>

#include "math/Plane.h"

namespace {

const float kGhostRadius = 0.25f;
const float kGhostAlpha = 0.45f;

// The six tips on the axes, coloured like the gate's spikes.
const GLfloat kaptTip[6][3] = {
    {0.0f, kGhostRadius, 0.0f}, {-kGhostRadius, 0.0f, 0.0f}, {0.0f, 0.0f, kGhostRadius},
    {kGhostRadius, 0.0f, 0.0f}, {0.0f, 0.0f, -kGhostRadius}, {0.0f, -kGhostRadius, 0.0f},
};
const GLfloat kacolTip[6][4] = {
    {1.0f, 0.0f, 0.0f, kGhostAlpha}, {0.0f, 1.0f, 0.0f, kGhostAlpha}, {0.0f, 0.0f, 1.0f, kGhostAlpha},
    {0.9f, 0.0f, 1.0f, kGhostAlpha}, {0.5f, 1.0f, 1.0f, kGhostAlpha}, {1.0f, 0.7f, 0.2f, kGhostAlpha},
};
// Eight faces, counter-clockwise seen from outside.
const GLubyte kaiFace[24] = {
    0, 2, 3, 0, 3, 4, 0, 4, 1, 0, 1, 2, 5, 3, 2, 5, 4, 3, 5, 1, 4, 5, 2, 1,
};

} // namespace

void Universe::RenderGhost(const Frustum& frustum)
{
    TQ3Vector3D pos;
    if (!GetGhostPosition(&pos) || !frustum.IsPointInside(pos))
        return;
    // Half a turn a second about the vertical, so it reads as moving.
    DrawGhost(pos, (float)(m_timeElapsed * 180.0));
}

void DrawGhost(const TQ3Vector3D& pos, float degrees)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Seen through, and never hiding what lies behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kaptTip);
    glColorPointer(4, GL_FLOAT, 0, kacolTip);
    glPushMatrix();
    glTranslatef(pos.x, pos.y, pos.z);
    glRotatef(degrees, 0.0f, 1.0f, 0.0f);
    glDrawElements(GL_TRIANGLES, 24, GL_UNSIGNED_BYTE, kaiFace);
    glPopMatrix();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
