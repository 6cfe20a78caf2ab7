// SPDX-License-Identifier: MIT
// The gate marker's drawing: a bracket around the gate, or an arrow at the
// view's edge, with the distance beside it; and the compass's vertical cue.
#include "world/GateMarker.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/FlatDraw.h"
#include "text/Overlay.h"

namespace {

const float kMarkerColor[4] = {1.0f, 0.85f, 0.35f, 0.9f};

} // namespace

void DrawViewBracket(float x, float y, float r, float scale, const float color[4])
{
    // Thin quads, not wide lines: no line width to set and put back, which
    // costs a software renderer more than the arms themselves.
    const float arm = r * 0.45f, thick = std::max(1.0f, 2.0f * scale), half = thick / 2.0f;
    glColor4fv(color);
    glBegin(GL_QUADS);
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            const float cx = x + sx * r, cy = y + sy * r;
            // Along x from the corner inward, then along y clear of that.
            const float x0 = std::min(cx + sx * half, cx - sx * arm), x1 = std::max(cx + sx * half, cx - sx * arm);
            glVertex2f(x0, cy - half);
            glVertex2f(x0, cy + half);
            glVertex2f(x1, cy + half);
            glVertex2f(x1, cy - half);
            const float yIn = cy - sy * half, yEnd = cy - sy * arm;
            const float y0 = std::min(yIn, yEnd), y1 = std::max(yIn, yEnd);
            glVertex2f(cx - half, y0);
            glVertex2f(cx - half, y1);
            glVertex2f(cx + half, y1);
            glVertex2f(cx + half, y0);
        }
    glEnd();
}

void DrawViewArrow(float x, float y, float angle, float length, float halfWidth, const float color[4])
{
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float bx = x - dx * length, by = y - dy * length;
    glColor4fv(color);
    glBegin(GL_TRIANGLES);
    glVertex2f(x, y);
    glVertex2f(bx - dy * halfWidth, by + dx * halfWidth);
    glVertex2f(bx + dy * halfWidth, by - dx * halfWidth);
    glEnd();
}

void DrawEdgeCue(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up, const TQ3Vector3D& point,
                 int width, int height, const EdgeCueSize& size, const float color[4])
{
    // Seen anywhere in the view, behind the cockpit too, it needs no cue.
    float x, y, ahead;
    if (ProjectIntoView(shipPos, facing, up, point, width, height, &x, &y, &ahead) && x >= 0.0f && x <= float(width) &&
        y >= 0.0f && y <= float(height))
        return;
    GateMarkerPlace place;
    GateMarkerPlacement(shipPos, facing, up, point, width, height, &place);
    const float scale = OverlayViewScale(width, height);
    const float inset = size.inset * scale;
    FlatDrawing flat(width, height);
    DrawViewArrow(place.x - std::cos(place.angle) * inset, place.y - std::sin(place.angle) * inset, place.angle,
                  size.length * scale, size.halfWidth * scale, color);
}

void GateMarker::Render(const GateMarkerPlace& place, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const float scale = OverlayViewScale(width, height);
    const float arrowLength = 30.0f * scale;
    {
        FlatDrawing flat(width, height);
        if (place.fOnScreen)
            DrawViewBracket(place.x, place.y, place.radius, scale, kMarkerColor);
        else
            DrawViewArrow(place.x, place.y, place.angle, arrowLength, 9.0f * scale,
                          kMarkerColor); // long and narrow: it reads as pointing
    }
    m_poverlayDist->FitToView(width, height);
    int bx, by, bw, bh;
    m_poverlayDist->GetDimensions(&bx, &by, &bw, &bh);
    float cx, cy;
    if (place.fOnScreen) {
        // Under the bracket, or over it where the cockpit begins.
        cx = place.x;
        cy = place.y + place.radius + 4.0f * scale + bh / 2.0f;
        if (cy + bh / 2.0f > (1.0f - place.bottomShare) * height)
            cy = place.y - place.radius - 4.0f * scale - bh / 2.0f;
    } else {
        // Inward from the arrow, clear of its base.
        const float back = arrowLength + 6.0f * scale + std::max(bw, bh) / 2.0f;
        cx = place.x - std::cos(place.angle) * back;
        cy = place.y - std::sin(place.angle) * back;
    }
    const int x = std::clamp(int(cx - bw / 2.0f), 0, std::max(0, width - bw));
    const int y = std::clamp(int(cy - bh / 2.0f), 0, std::max(0, height - bh));
    m_poverlayDist->MoveTo(x, y);
    m_poverlayDist->Render(width, height);
}

void DrawVerticalCue(int cue)
{
    if (cue == 0)
        return;
    // Just clear of the flat compass, which reaches about 0.026 above and
    // below its centre in this plane; the tip points the way to pitch.
    const float base = cue > 0 ? 0.032f : -0.032f;
    const float tip = cue > 0 ? 0.056f : -0.056f;
    glColor4f(1.0f, 0.85f, 0.35f, 1.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(0.0f, tip);
    glVertex2f(-0.022f, base);
    glVertex2f(0.022f, base);
    glEnd();
}
