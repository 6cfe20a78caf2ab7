// SPDX-License-Identifier: MIT
// The cockpit: throttle gauge, elevation gauge and compass arrow, drawn in the
// world's perspective one unit in front of the eye, and the three read-outs.
#include "world/Universe.h"

#include <GL/gl.h>

#include <cmath>

#include "gfx/GLError.h"
#include "gfx/Overlay.h"
#include "math/Constants.h"
#include "math/util.h"
#include "world/Camera.h"
#include "world/Waypoint.h"

namespace {

const float kGaugeHeight = 0.04f; // full throttle and full elevation

} // namespace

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
    glDebugStr();
}

void Universe::CockpitBearing(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                              const TQ3Vector3D& target, float* pelevationBar, float* pheadingDegrees)
{
    TQ3Vector3D toTarget;
    Vector3D_Subtract(&target, &shipPos, &toTarget);
    Vector3D_Normalize(&toTarget, &toTarget);
    const float elevation = Vector3D_Dot(&toTarget, &up);
    TQ3Vector3D vertical;
    Vector3D_Scale(&up, elevation, &vertical);
    TQ3Vector3D level;
    Vector3D_Subtract(&toTarget, &vertical, &level);
    float levelLength;
    Vector3D_Normalize(&level, &level, &levelLength);
    // Straight above or below there is no level direction; rounding leaves a
    // speck of one, whose side would be noise.
    if (levelLength == 0.0f)
        level = {0.0f, 0.0f, 0.0f};
    const float bar = kGaugeHeight * FltClamp(elevation, -1.0f, 1.0f);

    // Rounding can push the cosine of a target dead ahead just past 1.
    const float cosine = FltClamp(Vector3D_Dot(&facing, &level), -1.0f, 1.0f);
    float heading = (float)(std::acos((double)cosine) * 180.0 / kPiFloat);
    TQ3Vector3D side;
    Vector3D_Cross(&facing, &level, &side);
    if (bar != 0.0f) {
        // side . vertical carries the sign of the elevation, which the second
        // flip takes out again: left of the ship stays positive.
        if (Vector3D_Dot(&side, &vertical) < 0.0f)
            heading = -heading;
        if (bar < 0.0f)
            heading = -heading;
    } else if (Vector3D_Dot(&side, &up) < 0.0f) {
        // A target exactly level with the ship: the side comes from the up
        // vector itself, so one on the right still points right.
        heading = -heading;
    }
    *pelevationBar = bar;
    *pheadingDegrees = heading;
}

void Universe::RenderCockpit(int width, int height)
{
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
    glTranslatef(-0.1f, -0.35f, -1.0f);

    // Throttle: the requested speed, not the actual one.
    const float throttle = kGaugeHeight * m_pcamera->m_targetVPct;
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

    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    float elevationBar;
    float heading;
    CockpitBearing(m_pcamera->m_pos, facing, m_pcamera->m_up, m_pwaypoint->m_pos, &elevationBar, &heading);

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
    glRotatef(heading, 0.0f, 0.0f, 1.0f);
    DrawArrow();

    glPopMatrix();
    glMatrixMode((GLenum)matrixMode);
    if (fDepthTest)
        glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glReportError();

    // The read-outs follow the view's size: the clock first, then the count
    // and the distance placed from the clock's box.
    m_poverlayTimer->MoveTo(5 * width / 9, 9 * height / 10);
    m_poverlayTimer->Render(width, height);
    int clockX, clockY, clockWidth, clockHeight;
    m_poverlayTimer->GetDimensions(&clockX, &clockY, &clockWidth, &clockHeight);
    // The drop below the clock grows with the view, not with the text's own
    // scale as well (that would push the count off a large view).
    const float scale = OverlayViewScale(width, height);
    const int readoutY = clockY + int(height * (clockHeight / scale) / 550);
    m_poverlayWaypt->MoveTo(clockX - width / 8, readoutY);
    m_poverlayWaypt->Render(width, height);
    m_poverlayDist->MoveTo(clockX - width * 140 / 640, readoutY);
    m_poverlayDist->Render(width, height);
    // The last gate's split, for a few seconds, just below the count, or
    // above the clock where there is no room below it.
    if (IsSplitShown()) {
        m_poverlaySplit->FitToView(width, height);
        int x, y, w, h;
        m_poverlaySplit->GetDimensions(&x, &y, &w, &h);
        int splitY = readoutY + clockHeight;
        if (splitY + h > height)
            splitY = clockY - h;
        m_poverlaySplit->MoveTo(clockX - width / 8, splitY);
        m_poverlaySplit->Render(width, height);
    }
}
