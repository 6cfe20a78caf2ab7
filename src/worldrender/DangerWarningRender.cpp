// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <GL/gl.h>

#include <algorithm>

#include "gfx/FlatDraw.h"

void DangerWarning::Render(int width, int height) const
{
    if (m_level <= 0.0f || width <= 0 || height <= 0)
        return;
    // A band along the view's four sides, wider and stronger as the contact
    // nears; amber, unlike the red of the refused step itself. A few pixels
    // only: a software renderer pays by the 4x4 blocks a shape touches, and a
    // wide soft glow took a good share of a frame. Wide lines, one a side and
    // meeting without overlap: cheaper there than quads split into triangles.
    const float band = std::max(2.0f, height * (0.0028f + 0.0028f * m_level));
    const float w = float(width), h = float(height), half = band / 2.0f;
    FlatDrawing flat(width, height);
    glLineWidth(band);
    glColor4f(1.0f, 0.65f, 0.1f, 0.6f + 0.4f * m_level);
    glBegin(GL_LINES);
    glVertex2f(0.0f, half);
    glVertex2f(w, half);
    glVertex2f(0.0f, h - half);
    glVertex2f(w, h - half);
    glVertex2f(half, band);
    glVertex2f(half, h - band);
    glVertex2f(w - half, band);
    glVertex2f(w - half, h - band);
    glEnd();
    glLineWidth(1.0f);
}
