// SPDX-License-Identifier: MIT
#include "world/SpaceDust.h"

#include <GL/gl.h>

#include <cmath>

#include "gfx/FlatDraw.h"
#include "math/util.h"

// Each speck is one line that fades from its own colour to nothing at the far end of a trail
// shared by all of them.
void SpaceDust::Render(const TQ3Vector3D& shipPos, const TQ3Vector3D& velocity, float speedShare) const
{
    const int cShown = CountShown(speedShare);
    if (cShown == 0)
        return;
    TQ3Vector3D trail;
    Vector3D_Scale(&velocity, kStreakSeconds, &trail);
    const float half = kCubeSize / 2.0f;
    SeeThroughDrawing seeThrough;
    glBegin(GL_LINES);
    for (int i = 0; i < cShown; ++i) {
        const TQ3Vector3D& speck = m_aspeck[size_t(i)];
        // Faint toward the cube's edge, so none pops in or out as it wraps.
        const float distance = std::sqrt(DistSquared(speck, shipPos));
        // At speedShare 1 a speck a quarter of the cube's size away gets 0.9 * 0.5 = 0.45. The
        // clamp keeps specks in the cube's corners, farther than half its size, from going
        // negative.
        const float alpha = (0.4f + 0.5f * speedShare) * std::max(0.0f, 1.0f - distance / half);
        if (alpha <= 0.0f)
            continue;
        glColor4f(0.75f, 0.8f, 0.9f, alpha);
        glVertex3f(speck.x, speck.y, speck.z);
        glColor4f(0.75f, 0.8f, 0.9f, 0.0f);
        glVertex3f(speck.x + trail.x, speck.y + trail.y, speck.z + trail.z);
    }
    glEnd();
}
