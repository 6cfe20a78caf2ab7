// SPDX-License-Identifier: MIT
#include "world/SpaceDust.h"

#include <GL/gl.h>

#include <cmath>

void SpaceDust::Render(const TQ3Vector3D& shipPos, const TQ3Vector3D& velocity, float speedShare) const
{
    const int cShown = CountShown(speedShare);
    if (cShown == 0)
        return;
    TQ3Vector3D trail;
    // Seen from where the ship was kStreakSeconds ago, the speck lay further ahead, so the tail is
    // added along the velocity.
    Vector3D_Scale(&velocity, kStreakSeconds, &trail);
    const float half = kCubeSize / 2.0f;
    const GLboolean fBlend = glIsEnabled(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes a faint streak cannot hide what is drawn behind it later.
    glDepthMask(GL_FALSE);
    glBegin(GL_LINES);
    // Taking specks from the front of the list keeps those already showing as the speed rises.
    for (int i = 0; i < cShown; ++i) {
        const TQ3Vector3D& speck = m_aspeck[size_t(i)];
        const float dx = speck.x - shipPos.x, dy = speck.y - shipPos.y, dz = speck.z - shipPos.z;
        // Faint toward the cube's edge, so none pops in or out as it wraps.
        const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
        // At full speed a speck 2 away gets 0.9 * 0.5 = 0.45; the cube's corners, beyond 4, clamp
        // to 0.
        const float alpha = (0.4f + 0.5f * speedShare) * std::max(0.0f, 1.0f - distance / half);
        if (alpha <= 0.0f)
            continue;
        glColor4f(0.75f, 0.8f, 0.9f, alpha);
        glVertex3f(speck.x, speck.y, speck.z);
        glColor4f(0.75f, 0.8f, 0.9f, 0.0f);
        glVertex3f(speck.x + trail.x, speck.y + trail.y, speck.z + trail.z);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    if (!fBlend)
        glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
}
