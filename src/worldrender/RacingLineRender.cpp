// SPDX-License-Identifier: MIT
// The racing line drawn: small bright beads in the scene, hidden by the rocks
// in front of them and fading with distance, and an arrow at the view's edge
// toward the next bead when it is out of sight.
#include "world/Universe.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/FlatDraw.h"
#include "math/util.h"
#include "world/Camera.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"

namespace {

const float kLineColor[3] = {0.45f, 1.0f, 0.6f};
// A bead's half-size grows nearly with distance, so a far bead is still a
// few pixels and a near one never a blot.
const float kBeadSize = 0.004f;
const float kBeadGrowth = 0.003f;
// Faded in between these distances, so the beads the ship flies through
// never flash past; out toward the far end.
const float kFadeInFrom = 0.6f;
const float kFadeInTo = 1.2f;
const float kFadeFar = 30.0f;

} // namespace

void Universe::RenderRacingLine()
{
    if (m_pracingLine == nullptr || m_pracingLine->GetBeads().empty() || m_fHideCockpit || m_fPaused)
        return;
    TQ3Vector3D facing, right, up;
    m_pcamera->GetFacingNormal(&facing);
    ViewRightAndUp(facing, m_pcamera->m_up, &right, &up);
    // Rocks hide the beads; the beads hide nothing.
    SeeThroughDrawing seeThrough;
    glBegin(GL_QUADS);
    for (const TQ3Vector3D& bead : m_pracingLine->GetBeads()) {
        const float distance = std::sqrt(DistSquared(bead, m_pcamera->m_pos));
        const float fade = std::clamp((distance - kFadeInFrom) / (kFadeInTo - kFadeInFrom), 0.0f, 1.0f) *
                           std::clamp(1.0f - distance / kFadeFar, 0.35f, 1.0f);
        if (fade <= 0.0f)
            continue;
        const float size = kBeadSize + kBeadGrowth * distance;
        glColor4f(kLineColor[0], kLineColor[1], kLineColor[2], 0.9f * fade);
        // A diamond facing the eye.
        glVertex3f(bead.x + up.x * size, bead.y + up.y * size, bead.z + up.z * size);
        glVertex3f(bead.x - right.x * size, bead.y - right.y * size, bead.z - right.z * size);
        glVertex3f(bead.x - up.x * size, bead.y - up.y * size, bead.z - up.z * size);
        glVertex3f(bead.x + right.x * size, bead.y + right.y * size, bead.z + right.z * size);
    }
    glEnd();
}

void Universe::RenderRacingLineCue(int width, int height) const
{
    TQ3Vector3D bead;
    if (m_pracingLine == nullptr || !m_pracingLine->GetNextBead(&bead))
        return;
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    // Smaller than the gate's arrow and further in, so the two stand apart
    // when they point the same way.
    const float color[4] = {kLineColor[0], kLineColor[1], kLineColor[2], 0.9f};
    DrawEdgeCue(m_pcamera->m_pos, facing, m_pcamera->m_up, bead, width, height, {44.0f, 18.0f, 6.0f}, color);
}
