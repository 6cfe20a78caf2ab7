// SPDX-License-Identifier: MIT
#include "text/StringTexture.h"

#include "gfx/GLError.h"
#include "gfx/TextCanvas.h"
#include "platform/GLCurrentContext.h"
#include "sys/Log.h"

#include <vector>

void StringTexture::genTexture()
{
    deleteTexture();
    const FloatSize frame = frameSize();
    const int width = frame.width > 0 ? int(frame.width) : 0;
    const int height = frame.height > 0 ? int(frame.height) : 0;
    m_texSize = FloatSize{float(width), float(height)};

    // Checked before composing: without a context the canvas would be thrown away.
    void* context = CurrentGLContext();
    if (!context) {
        LogLine("StringTexture -genTexture: Failure to get current OpenGL context\n");
        return;
    }

    std::vector<unsigned char> pixels;
    ComposeTextCanvas(m_string, CanvasColors{m_textColor, m_boxColor, m_borderColor}, m_marginSize, width, height,
                      &pixels);

    m_cgl_ctx = context;
    m_deleteInContext = [](StringTexture& texture) { texture.DeleteInContext(); };
    glGenTextures(1, &m_texName);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, m_texName);
    glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.empty() ? nullptr : pixels.data());
    GLCheck("StringTexture::genTexture");
    m_cTexturesMade++;
}

void StringTexture::DeleteInContext()
{
    if (m_texName == 0 || !m_cgl_ctx)
        return;
    // A name is only meaningful in the context that made it: with another
    // context current, deleting it would remove someone else's texture, and
    // with none current (the context is gone) the texture went with it.
    if (CurrentGLContext() == m_cgl_ctx)
        glDeleteTextures(1, &m_texName);
    m_texName = 0;
    m_cgl_ctx = nullptr;
}

void StringTexture::drawAtPoint(float x, float y)
{
    if (m_texName == 0)
        genTexture();
    if (m_texName == 0)
        return; // one failed attempt per draw, so one log line
    drawWithBounds(x, y, m_texSize.width, m_texSize.height);
}

void StringTexture::drawWithBounds(float x, float y, float width, float height)
{
    if (m_texName == 0)
        genTexture();
    if (m_texName == 0)
        return;
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, m_texName);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x, y);
    glTexCoord2f(0, m_texSize.height);
    glVertex2f(x, y + height);
    glTexCoord2f(m_texSize.width, m_texSize.height);
    glVertex2f(x + width, y + height);
    glTexCoord2f(m_texSize.width, 0);
    glVertex2f(x + width, y);
    glEnd();
}

FloatSize StringTexture::frameSize()
{
    if (!m_staticFrame && m_frameSize == FloatSize{}) {
        const FloatSize text = MeasureStyledText(m_string);
        m_frameSize = FloatSize{text.width + 2 * m_marginSize.width, text.height + 2 * m_marginSize.height};
    }
    return m_frameSize;
}
