// SPDX-License-Identifier: MIT
// The cockpit drawn: throttle gauge, elevation gauge and compass arrow in the
// world's perspective one unit in front of the eye, the read-outs placed
// around them for the view's size, the frame rate and the refusal's red edge.
#include "world/Cockpit.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "gfx/GLError.h"
#include "gfx/FlatDraw.h"
#include "text/Overlay.h"
#include "world/Camera.h"
#include "world/GateMarker.h"
#include "world/Waypoint.h"

void DrawArrow()
{
    // A shaft 0.2 wide and a head 0.6 wide, pointing along +y.
    static const TQ3Vector3D aptArrow[7] = {
        {-0.1f, -0.3f, 0.0f}, {0.1f, -0.3f, 0.0f}, {0.1f, 0.1f, 0.0f},  {0.3f, 0.1f, 0.0f},
        {0.0f, 0.45f, 0.0f},  {-0.3f, 0.1f, 0.0f}, {-0.1f, 0.1f, 0.0f},
    };
    static const GLubyte aiptTip[3] = {3, 4, 5};
    static const GLubyte aiptBase[4] = {0, 1, 2, 6};

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(TQ3Vector3D), aptArrow);
    glColor4f(0.0f, 1.0f, 0.5f, 1.0f);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_BYTE, aiptTip);
    glDrawElements(GL_QUADS, 4, GL_UNSIGNED_BYTE, aiptBase);
    // Nobody after us should draw from this table by accident.
    glDisableClientState(GL_VERTEX_ARRAY);
    GLCheck("DrawArrow");
}

void Cockpit::Render(int width, int height)
{
    RenderInstrumentPanel(width, height);
    RenderInstruments(width, height);
    RenderReadouts(width, height);
}

void Cockpit::RenderInstrumentPanel(int width, int height) const
{
    // A dim panel under the instruments, so they read over a bright gate
    // or rock right behind them.
    const CockpitBox box = FittedInstrumentBox(width, height);
    const float pad = 4.0f * OverlayViewScale(width, height);
    FlatDrawing flat(width, height);
    DrawFlatRect(box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad, 0.0f, 0.0f, 0.02f, 0.45f);
}

void Cockpit::RenderInstruments(int width, int height) const
{
    const Camera& ship = *m_world.GetCamera();
    const TQ3Vector3D& gate = m_world.GetWaypoint()->m_pos;
    const GLboolean fDepthTest = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);

    // The instruments sit in the world's perspective, below and left of the
    // view's centre, so they keep their place and size whatever the view.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float size = FittedInstrumentSize(width, height, m_size);
    const CockpitInstrumentPlace at = CockpitInstrumentAnchor(size);
    glTranslatef(at.x, at.y, -1.0f);
    if (size != 1.0f)
        glScalef(size, size, size);

    RenderThrottleGauge();
    TQ3Vector3D facing;
    ship.GetFacingNormal(&facing);
    float elevationBar;
    float heading;
    CockpitBearing(ship.m_pos, facing, ship.m_up, gate, &elevationBar, &heading);
    RenderElevationGauge(elevationBar);
    // The arrow shows only the level direction: a gate steeply above or
    // below gets a chevron that says which way to pitch.
    DrawVerticalCue(GateVerticalCue(ship.m_pos, ship.m_up, gate));
    RenderCompass(heading);

    glPopMatrix();
    glMatrixMode((GLenum)matrixMode);
    if (fDepthTest)
        glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    GLCheck("Cockpit::Render");
}

void Cockpit::RenderThrottleGauge() const
{
    // Throttle: the requested speed, not the actual one.
    const float throttle = kGaugeHeight * m_world.GetCamera()->m_targetVPct;
    if (throttle > 0.0f) {
        glColor4f(1.0f, 0.2f, 0.2f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2f(-0.095f, -0.02f);
        glVertex2f(-0.095f, throttle - 0.02f);
        glVertex2f(-0.085f, throttle - 0.02f);
        glVertex2f(-0.085f, -0.02f);
        glEnd();
    }
    glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.095f, -0.02f);
    glVertex2f(-0.095f, 0.02f);
    glVertex2f(-0.085f, 0.02f);
    glVertex2f(-0.085f, -0.02f);
    glEnd();
}

void Cockpit::RenderElevationGauge(float elevationBar) const
{
    glBegin(GL_QUADS);
    glColor4f(0.0f, 1.0f, 0.5f, 1.0f);
    glVertex2f(0.08f, 0.0f);
    glVertex2f(0.08f, elevationBar);
    glVertex2f(0.09f, elevationBar);
    glVertex2f(0.09f, 0.0f);
    glColor4f(0.4f, 0.4f, 0.4f, 1.0f);
    glVertex2f(0.07f, -0.0015f);
    glVertex2f(0.07f, 0.0015f);
    glVertex2f(0.1f, 0.0015f);
    glVertex2f(0.1f, -0.0015f);
    glEnd();
}

void Cockpit::RenderCompass(float headingDegrees) const
{
    // The compass lies flat, its +y pointing away from the viewer.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-0.07f, -0.07f);
    glVertex2f(-0.07f, 0.07f);
    glVertex2f(0.07f, 0.07f);
    glVertex2f(0.07f, -0.07f);
    glEnd();
    glScalef(0.12f, 0.12f, 0.12f);
    glRotatef(headingDegrees, 0.0f, 0.0f, 1.0f);
    DrawArrow();
}

void Cockpit::RenderReadouts(int width, int height)
{
    // The read-outs follow the view's size: the clock first, then the count
    // and the distance placed from the clock's box, moved left of the
    // instruments where they would cover them. A large clock is lifted to
    // stay inside the view.
    m_poverlayTimer->FitToView(width, height);
    int clockX, clockY, clockWidth, clockHeight;
    m_poverlayTimer->GetDimensions(&clockX, &clockY, &clockWidth, &clockHeight);
    m_poverlayTimer->MoveTo(5 * width / 9, std::min(9 * height / 10, height - clockHeight));
    m_poverlayTimer->Render(width, height);
    m_poverlayTimer->GetDimensions(&clockX, &clockY, &clockWidth, &clockHeight);
    const CockpitBox instruments = FittedInstrumentBox(width, height);
    int countX, countY;
    RenderGateReadouts(width, height, clockX, clockY, clockHeight, instruments, &countX, &countY);
    // The speed over the count, clear of the instruments.
    const int gap = int(4 * OverlayViewScale(width, height));
    m_poverlaySpeed->FitToView(width, height);
    int x, y, speedW, speedH;
    m_poverlaySpeed->GetDimensions(&x, &y, &speedW, &speedH);
    const int speedY = std::max(0, countY - gap - speedH);
    m_poverlaySpeed->MoveTo(std::max(0, std::min(countX, int(instruments.x0) - gap - speedW)), speedY);
    m_poverlaySpeed->Render(width, height);
    RenderSplit(width, height, clockX, clockY, clockHeight, instruments, std::min(int(instruments.y0), speedY));
}

void Cockpit::RenderGateReadouts(int width, int height, int clockX, int clockY, int clockHeight,
                                 const CockpitBox& instruments, int* pcountX, int* pcountY)
{
    // The drop below the clock grows with the view, not with the text's own
    // scale as well (that would push the count off a large view).
    const float scale = OverlayViewScale(width, height);
    const int readoutY = clockY + int(height * (clockHeight / scale) / 550);
    const int gap = int(4 * scale);
    m_poverlayWaypt->FitToView(width, height);
    m_poverlayDist->FitToView(width, height);
    int x, y, w, h, distW, distH;
    m_poverlayWaypt->GetDimensions(&x, &y, &w, &h);
    m_poverlayDist->GetDimensions(&x, &y, &distW, &distH);
    // A large cockpit's count stays inside the view's bottom.
    int countY = std::min(readoutY, height - std::max(h, distH));
    int countX = clockX - width / 8;
    if (countY < instruments.y1 && countY + h > instruments.y0 && countX + w > instruments.x0 - gap)
        countX = int(instruments.x0) - gap - w;
    int distX = std::min(clockX - width * 140 / 640, countX - gap - distW);
    if (distX < 0) {
        // A narrow view has no room left of the instruments: both stand
        // over them instead, at their own places.
        countY = int(instruments.y0) - gap - std::max(h, distH);
        countX = clockX - width / 8;
        distX = std::max(0, std::min(clockX - width * 140 / 640, countX - gap - distW));
    }
    m_poverlayWaypt->MoveTo(countX, countY);
    m_poverlayWaypt->Render(width, height);
    m_poverlayDist->MoveTo(distX, countY);
    m_poverlayDist->Render(width, height);
    *pcountX = countX;
    *pcountY = countY;
}

void Cockpit::RenderSplit(int width, int height, int clockX, int clockY, int clockHeight, const CockpitBox& instruments,
                          int readoutsTop)
{
    // The last gate's split, for a few seconds, right of the instruments:
    // under the clock, or over it where there is no room below; the gap to
    // the ghost stands after it (in its place while there is none).
    // Set smaller, rather than moved over the instruments, where a language's
    // longer labels would not fit beside them.
    const int gap = int(4 * OverlayViewScale(width, height));
    int x, y, w, h;
    m_poverlaySplit->FitToViewWithin(width, height, std::max(1, width - int(instruments.x1) - 2 * gap));
    m_poverlaySplit->GetDimensions(&x, &y, &w, &h);
    int splitY = clockY + clockHeight + gap;
    if (splitY + h > height)
        splitY = clockY - gap - h;
    int gapX = clockX;
    if (IsSplitShown()) {
        const int splitX = std::max(0, std::min(clockX, width - w));
        // A long split beside a large cockpit in a small view stands over
        // the instruments rather than on them.
        if (splitX < int(instruments.x1) && splitY + h > int(instruments.y0) && splitY < int(instruments.y1))
            splitY = readoutsTop - gap - h;
        m_poverlaySplit->MoveTo(splitX, splitY);
        gapX = splitX + w + width / 64;
        m_poverlaySplit->Render(width, height);
    }
    RenderGhostGap(width, height, gapX, splitY);
}

void Cockpit::RenderGhostGap(int width, int height, int x, int y)
{
    if (!m_fGhostGap)
        return;
    m_poverlayGhostGap->FitToView(width, height);
    m_poverlayGhostGap->MoveTo(x, y);
    m_poverlayGhostGap->Render(width, height);
}

void Cockpit::RenderFrameRate(int width, int height)
{
    if (m_poverlayFPS == nullptr)
        return;
    m_poverlayFPS->SetString(m_world.GetFPS());
    m_poverlayFPS->Render(width, height);
}

void Cockpit::RenderRefusalFlash(int width, int height) const
{
    if (m_refusalFlash <= 0.0)
        return;
    // A strong red frame along the view's edges, fading as it ends: it has
    // to read on black and in the corner of the eye.
    const float edge = std::max(16.0f, height / 6.0f);
    FlatDrawing flat(width, height);
    const float alpha = 0.9f * GetRefusalFlash();
    DrawEdgeGlow(width, height, edge, 1.0f, 0.08f, 0.04f, alpha);
    // The side the rock was hit on glows deeper into the view; a rock dead
    // ahead gets a red bracket round the centre instead.
    float right, up;
    if (!m_world.GetRefusalSide(&right, &up))
        return;
    const float w = float(width), h = float(height), reach = 0.4f * std::min(w, h);
    const float kSide = 0.35f;
    auto band = [&](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
        // From the edge (x0, y0)-(x1, y1) inward to (x2, y2)-(x3, y3).
        glColor4f(1.0f, 0.08f, 0.04f, alpha);
        glVertex2f(x0, y0);
        glVertex2f(x1, y1);
        glColor4f(1.0f, 0.08f, 0.04f, 0.0f);
        glVertex2f(x2, y2);
        glVertex2f(x3, y3);
    };
    if (std::fabs(right) < kSide && std::fabs(up) < kSide) {
        const float color[4] = {1.0f, 0.1f, 0.05f, alpha};
        const float scale = OverlayViewScale(width, height);
        DrawViewBracket(w / 2.0f, h / 2.0f, 0.12f * h, 2.0f * scale, color);
        return;
    }
    glBegin(GL_QUADS);
    if (right > kSide)
        band(w, 0, w, h, w - reach, h, w - reach, 0);
    if (right < -kSide)
        band(0, h, 0, 0, reach, 0, reach, h);
    if (up > kSide)
        band(0, 0, w, 0, w, reach, 0, reach);
    if (up < -kSide)
        band(w, h, 0, h, 0, h - reach, w, h - reach);
    glEnd();
}
