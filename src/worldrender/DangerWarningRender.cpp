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
    if (m_level <= 0.0f || m_sight.contactDistance < 0.0f || width <= 0 || height <= 0)
        return;
    const float scale = OverlayViewScale(width, height);
    const float w = float(width), h = float(height);
    FlatDrawing flat(width, height);
    float x, y, ahead;
    if (m_sight.fRock && ProjectIntoView(shipPos, facing, up, m_sight.rockCentre, width, height, &x, &y, &ahead)) {
        // Clear of the cockpit, like the gate's marker.
        const float bottom = (1.0f - kMarkerBottomShare) * h;
        const float r = std::clamp(ViewPixelsAcross(m_sight.rockRadius, ahead, height), 12.0f * scale, 0.4f * h);
        const float color[4] = {kWarningColor[0], kWarningColor[1], kWarningColor[2], 0.6f + 0.4f * m_level};
        DrawViewBracket(std::clamp(x, 0.0f, w), std::clamp(y, 0.0f, bottom), r, 1.5f * scale, color);
    }
    if (m_sight.fOpen) {
        // Right and up in the ship's frame are right and up in the view.
        float dx = m_sight.openRight, dy = -m_sight.openUp;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
            const float reach = 0.11f * h;
            DrawChevron(w / 2.0f + dx * reach, h / 2.0f + dy * reach, dx, dy, 0.045f * h, std::max(2.0f, 6.0f * scale));
        }
    }
}
