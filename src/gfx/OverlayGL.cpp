// SPDX-License-Identifier: MIT
#include "text/Overlay.h"

#include "gfx/GLError.h"
#include "text/StringTexture.h"
#include "gfx/ViewPixels.h"

#include <GL/gl.h>

// Draws an overlay's text texture over the scene at its position in view pixels, rasterised for
// the current view size. Render first refits the text, then sets up its own blending and matrices
// and undoes them. FitToViewWithin picks the font size that later calls to Render keep using
// through m_fontSizeShown.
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

    // Lighting is turned on here whether or not it was on before.
    glEnable(GL_LIGHTING);
    glDisable(GL_TEXTURE_RECTANGLE_ARB);
    if (!blend)
        glDisable(GL_BLEND);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
    GLCheck("Overlay::Render");
}

void Overlay::FitToView(int width, int height)
{
    const float scale = OverlayViewScale(width, height);
    // The string is set again only when the scale changes. A shown size of 13 at scale 1.25 gives
    // 16.25, so 16, with margins of 5 and 3.
    if (scale != m_scale) {
        m_scale = scale;
        // Whole pixels: the glyphs are rasterised at exactly this size.
        m_pattributes->fontSize = float(int(m_fontSizeShown * scale + 0.5f));
        m_ptexture->setString(m_ptexture->string().text.c_str(), *m_pattributes);
        m_ptexture->setMargins(FloatSize{float(int(4 * scale + 0.5f)), float(int(2 * scale + 0.5f))});
    }
    m_ptexture->frameSize();
}

void Overlay::FitToViewWithin(int width, int height, int maxWidth)
{
    // Three fifths of the full size, rounded up: 14 gives 46 / 5 = 9.
    const int smallest = (m_fontSize * 3 + 4) / 5;
    // Starts from the full size on each call, so text shrunk earlier can grow again. If even the
    // smallest is too wide, it stays at that size.
    for (int size = m_fontSize; size >= smallest; --size) {
        if (size != m_fontSizeShown) {
            m_fontSizeShown = size;
            m_scale = 0.0f; // refit at the new size
        }
        FitToView(width, height);
        if (m_ptexture->storedFrameSize().width <= float(maxWidth))
            return;
    }
}
