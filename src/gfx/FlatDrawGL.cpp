// SPDX-License-Identifier: MIT
#include "gfx/FlatDraw.h"

#include "gfx/GLError.h"
#include "gfx/ViewPixels.h"

#include <GL/gl.h>

// Draws flat shapes and keeps the GL state they need in step with C++ scopes. Each guard's
// constructor reads the switches it must put back, then sets its own; the destructor undoes that,
// so a guard must live around the draw calls and guards must end in reverse order. The Draw
// functions set no state but the current colour, and rely on the guard for blending and, in view
// pixels, for the transform.
FlatDrawing::FlatDrawing(int width, int height)
    : m_fDepthTest(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE),
      m_fTexture(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE),
      m_fBlend(glIsEnabled(GL_BLEND) == GL_TRUE),
      m_fLighting(glIsEnabled(GL_LIGHTING) == GL_TRUE),
      m_fCullFace(glIsEnabled(GL_CULL_FACE) == GL_TRUE)
{
    // The view-pixel transform flips y, and with it every shape's winding.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    PushViewPixelTransform(width, height);
}

FlatDrawing::~FlatDrawing()
{
    PopViewPixelTransform();
    // The constructor turned these four off, so only those found on need a call. Blending is the
    // reverse: it was turned on, so it is touched only if it was off.
    if (m_fDepthTest)
        glEnable(GL_DEPTH_TEST);
    if (m_fLighting)
        glEnable(GL_LIGHTING);
    if (m_fTexture)
        glEnable(GL_TEXTURE_2D);
    if (m_fCullFace)
        glEnable(GL_CULL_FACE);
    if (!m_fBlend)
        glDisable(GL_BLEND);
    GLCheck("FlatDrawing");
}

SeeThroughDrawing::SeeThroughDrawing()
    : m_fBlend(glIsEnabled(GL_BLEND) == GL_TRUE),
      m_fCullFace(glIsEnabled(GL_CULL_FACE) == GL_TRUE)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth testing itself is left as found; only writes stop, so overlapping marks blend with one
    // another.
    glDepthMask(GL_FALSE);
}

SeeThroughDrawing::~SeeThroughDrawing()
{
    // Depth writes and lighting were not saved, so both end up on whatever they were before.
    glDepthMask(GL_TRUE);
    if (!m_fBlend)
        glDisable(GL_BLEND);
    if (m_fCullFace)
        glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
}

void DrawEdgeGlow(int width, int height, float edge, float r, float g, float b, float alpha)
{
    const float w = float(width), h = float(height);
    // Each side as a quad from the view's edge (full alpha) inward (none);
    // the corners are mitred so no pixel is covered twice.
    const float asides[4][8] = {
        {0, 0, w, 0, w - edge, edge, edge, edge},         // top
        {w, h, 0, h, edge, h - edge, w - edge, h - edge}, // bottom
        {0, h, 0, 0, edge, edge, edge, h - edge},         // left
        {w, 0, w, h, w - edge, h - edge, w - edge, edge}, // right
    };
    glBegin(GL_QUADS);
    for (const auto& q : asides) {
        // GL colours each vertex with the last glColor, so the outer pair gets alpha, the inner
        // pair none, and the fade is interpolated between. At 800 x 600 with edge 40, the top quad
        // runs from (0, 0) and (800, 0) in to (760, 40) and (40, 40).
        glColor4f(r, g, b, alpha);
        glVertex2f(q[0], q[1]);
        glVertex2f(q[2], q[3]);
        glColor4f(r, g, b, 0.0f);
        glVertex2f(q[4], q[5]);
        glVertex2f(q[6], q[7]);
    }
    glEnd();
}

void DrawFlatTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float r, float g, float b,
                      float alpha)
{
    glColor4f(r, g, b, alpha);
    glBegin(GL_TRIANGLES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void DrawFlatRect(float x0, float y0, float x1, float y1, float r, float g, float b, float alpha)
{
    glColor4f(r, g, b, alpha);
    glBegin(GL_QUADS);
    // The corners go round the outline; a zigzag order would make a crossed quad.
    glVertex2f(x0, y0);
    glVertex2f(x0, y1);
    glVertex2f(x1, y1);
    glVertex2f(x1, y0);
    glEnd();
}
