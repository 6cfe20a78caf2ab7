// SPDX-License-Identifier: MIT
#include "gfx/Overlay.h"

#include "gfx/GLError.h"
#include "gfx/StringTexture.h"
#include "gfx/ViewPixels.h"

#include <GL/gl.h>

void Overlay::Render(int width, int height)
{
    FitToView(width, height);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    // Put back as found, so that whatever comes next draws as it expects.
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The texture's colours are premultiplied by alpha.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    glDisable(GL_LIGHTING);

    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    PushViewPixelTransform(width, height);
    glColor4f(1, 1, 1, 1);
    m_ptexture->drawAtPoint(float(m_x), float(m_y));
    PopViewPixelTransform();
    glMatrixMode(GLenum(matrixMode));

    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    if (!blend)
        glDisable(GL_BLEND);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    glReportError();
}
