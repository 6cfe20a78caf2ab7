// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/FlatDraw.h"
#include "text/Overlay.h"
#include "world/GateMarker.h"

namespace {

const float kWarningColor[3] = {1.0f, 0.65f, 0.1f};
const float kOpenWayColor[4] = {0.95f, 1.0f, 0.95f, 0.95f};

// A chevron of two thick strokes whose point lies at (x, y), opening back
// against (dx, dy), a unit direction in view pixels (y down).
void DrawChevron(float x, float y, float dx, float dy, float size, float thick)
{
    const float nx = -dy, ny = dx; // across the direction
    const float bx = x - dx * size, by = y - dy * size;
    glColor4fv(kOpenWayColor);
    glBegin(GL_QUADS);
    for (int side = -1; side <= 1; side += 2) {
        // Arms 35 degrees off the direction: it reads as pointing, not as a corner.
        const float ex = bx + side * nx * size * 0.7f, ey = by + side * ny * size * 0.7f;
        // Each arm a quad from the point to its end, thick across its own run.
        float ax = ex - x, ay = ey - y;
        const float length = std::sqrt(ax * ax + ay * ay);
        ax /= length;
        ay /= length;
        const float ox = -ay * thick / 2.0f, oy = ax * thick / 2.0f;
        glVertex2f(x + ox, y + oy);
        glVertex2f(ex + ox, ey + oy);
        glVertex2f(ex - ox, ey - oy);
        glVertex2f(x - ox, y - oy);
    }
    glEnd();
}

} // namespace

void DangerWarning::Render(int width, int height) const
{
    if (m_level <= 0.0f || width <= 0 || height <= 0)
        return;
    // A band along the view's four sides, wider and stronger as the contact
    // nears; amber, unlike the red of the refused step itself. Wide enough to
    // read out of the corner of an eye, narrow enough that the software
    // renderer, which pays by the 4x4 blocks a shape touches, hardly notices.
    // Wide lines, one a side and meeting without overlap: cheaper there than
    // quads split into triangles.
    const float band = std::max(4.0f, height * (0.008f + 0.012f * m_level));
    const float w = float(width), h = float(height), half = band / 2.0f;
    FlatDrawing flat(width, height);
    glLineWidth(band);
    glColor4f(kWarningColor[0], kWarningColor[1], kWarningColor[2], 0.55f + 0.45f * m_level);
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

void DangerWarning::RenderSight(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up, int width,
                                int height) const
{
    if (m_level <= 0.0f)
        return;
    DangerSightPlace place;
    DangerSightPlacement(m_sight, shipPos, facing, up, width, height, &place);
    if (!place.fBracket && !place.fChevron)
        return;
    const float scale = OverlayViewScale(width, height);
    FlatDrawing flat(width, height);
    if (place.fBracket) {
        const float color[4] = {kWarningColor[0], kWarningColor[1], kWarningColor[2], 0.6f + 0.4f * m_level};
        DrawViewBracket(place.bracketX, place.bracketY, place.bracketRadius, 1.5f * scale, color);
    }
    if (place.fChevron)
        DrawChevron(place.chevronX, place.chevronY, place.chevronDx, place.chevronDy, place.chevronSize,
                    std::max(2.0f, 6.0f * scale));
}
