// SPDX-License-Identifier: MIT
// The best run's ghost: a pale, see-through ring, unlit, flying the best
// line in step with the race clock. Its shape and colour are nothing like
// the gate's spiked rainbow cube, so it is never taken for the gate, and it
// fades out as it nears the ship, so it never fills the view.
#include "world/Universe.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/FlatDraw.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "math/util.h"
#include "world/Camera.h"
#include "world/GateMarker.h"

namespace {

const float kRingOuter = 0.26f;
const float kRingInner = 0.18f;
const int kRingSegments = 16;
const float kGhostAlpha = 0.55f;
const GLfloat kGhostColor[3] = {0.6f, 0.9f, 1.0f};
// Gone within kFadeNear units of the ship, whole from kFadeFar on.
const float kFadeNear = 1.0f;
const float kFadeFar = 4.0f;
const double kGhostTrailSeconds = 1.0;

struct RingVertices {
    GLfloat apt[2 * (kRingSegments + 1)][3];
    RingVertices()
    {
        for (int i = 0; i <= kRingSegments; ++i) {
            const double a = 2.0 * kPi * i / kRingSegments;
            const float c = float(std::cos(a)), s = float(std::sin(a));
            apt[2 * i][0] = kRingOuter * c;
            apt[2 * i][1] = kRingOuter * s;
            apt[2 * i][2] = 0.0f;
            apt[2 * i + 1][0] = kRingInner * c;
            apt[2 * i + 1][1] = kRingInner * s;
            apt[2 * i + 1][2] = 0.0f;
        }
    }
};

// The scene's linear fog at pos (world space, under the current modelview)
// mixed into color.
void FoldLinearFog(const TQ3Vector3D& pos, GLfloat color[3])
{
    GLfloat m[16], fogColor[4], start = 0.0f, end = 0.0f;
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    glGetFloatv(GL_FOG_COLOR, fogColor);
    glGetFloatv(GL_FOG_START, &start);
    glGetFloatv(GL_FOG_END, &end);
    const float depth = std::fabs(m[2] * pos.x + m[6] * pos.y + m[10] * pos.z + m[14]);
    const float clear = end > start ? std::clamp((end - depth) / (end - start), 0.0f, 1.0f) : 1.0f;
    for (int i = 0; i < 3; ++i)
        color[i] = clear * color[i] + (1.0f - clear) * fogColor[i];
}

} // namespace

float GhostFade(float distanceFromShip)
{
    return std::clamp((distanceFromShip - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
}

void Universe::RenderGhost(const Frustum& frustum)
{
    TQ3Vector3D pos;
    if (!GetGhostPosition(&pos))
        return;
    const float fade = GhostFade(std::sqrt(DistSquared(pos, m_pcamera->m_pos)));
    if (fade <= 0.0f)
        return;
    RenderGhostTrail(fade);
    if (!frustum.IsPointInside(pos))
        return;
    // Half a turn a second about the vertical, so it reads as moving.
    DrawGhost(pos, (float)(m_timeElapsed * 180.0), fade);
}

void Universe::RenderGhostTrail(float fade) const
{
    // The last second of its flight as a fading line: which way it goes
    // reads at any range, where the ring itself is a few pixels.
    const int kPoints = 11;
    TQ3Vector3D apos[kPoints];
    for (int i = 0; i < kPoints; ++i) {
        const double seconds = std::max(0.0, m_timeElapsed - kGhostTrailSeconds * (kPoints - 1 - i) / (kPoints - 1));
        if (!GetGhostPositionAt(seconds, &apos[i]))
            return;
    }
    SeeThroughDrawing seeThrough;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < kPoints; ++i) {
        glColor4f(kGhostColor[0], kGhostColor[1], kGhostColor[2], kGhostAlpha * fade * float(i) / (kPoints - 1));
        glVertex3f(apos[i].x, apos[i].y, apos[i].z);
    }
    glEnd();
}

void Universe::RenderGhostCue(int width, int height) const
{
    TQ3Vector3D pos;
    if (!GetGhostPosition(&pos) || GhostFade(std::sqrt(DistSquared(pos, m_pcamera->m_pos))) <= 0.0f)
        return;
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    // In the ghost's own colour, further in than the gate's arrow and the
    // racing line's, so the three stand apart when they point the same way.
    const float color[4] = {kGhostColor[0], kGhostColor[1], kGhostColor[2], 0.85f};
    DrawEdgeCue(m_pcamera->m_pos, facing, m_pcamera->m_up, pos, width, height, {72.0f, 16.0f, 7.0f}, color);
}

void DrawGhost(const TQ3Vector3D& pos, float degrees, float fade)
{
    static const RingVertices ring;
    // Seen through, never hiding what lies behind it, and both faces show
    // as it turns.
    SeeThroughDrawing seeThrough;
    // The ring is small: fogged as a whole at its centre, it looks the same
    // as fogged pixel by pixel and costs a software renderer far less.
    GLfloat color[3] = {kGhostColor[0], kGhostColor[1], kGhostColor[2]};
    const GLboolean fFog = glIsEnabled(GL_FOG);
    if (fFog) {
        FoldLinearFog(pos, color);
        glDisable(GL_FOG);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, ring.apt);
    glColor4f(color[0], color[1], color[2], kGhostAlpha * fade);
    glPushMatrix();
    glTranslatef(pos.x, pos.y, pos.z);
    glRotatef(degrees, 0.0f, 1.0f, 0.0f);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (kRingSegments + 1));
    glPopMatrix();
    glDisableClientState(GL_VERTEX_ARRAY);
    if (fFog)
        glEnable(GL_FOG);
}
