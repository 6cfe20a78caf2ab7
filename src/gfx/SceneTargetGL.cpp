// SPDX-License-Identifier: MIT
#define GL_GLEXT_PROTOTYPES 1
#include "gfx/SceneTarget.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

namespace {

// Draws the scene into an offscreen framebuffer and stretches the result over the window. Begin
// checks once what the context offers, creates the GL objects on first use, gives them new storage
// when the size changes and leaves the framebuffer bound; End binds the window again and draws the
// texture as one quad. End belongs only after a Begin that returned true. Release returns to the
// state before creation, so a later Begin can build everything again.
bool ContextHasFramebufferObjects()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // The version string starts with the major number, so "3.1" reads as 3 and the extension list
    // is not needed.
    if (version != nullptr && std::sscanf(version, "%d", &major) == 1 && major >= 3)
        return true;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

} // namespace

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release()
{
    // The three objects are created together, so the framebuffer's name stands for all of them.
    // When it is 0 no GL call is made, and destroying an unused target needs no context.
    if (m_framebuffer != 0) {
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteRenderbuffers(1, &m_depth);
        glDeleteTextures(1, &m_texture);
    }
    m_framebuffer = m_depth = m_texture = 0;
    m_width = m_height = 0;
}

bool SceneTarget::Begin(int width, int height)
{
    // Asked here and not at construction, because glGetString needs a current context.
    if (!m_fChecked) {
        m_fChecked = true;
        m_fOffered = ContextHasFramebufferObjects();
    }
    if (!m_fOffered || width <= 0 || height <= 0)
        return false;
    if (m_framebuffer == 0) {
        glGenFramebuffers(1, &m_framebuffer);
        glGenRenderbuffers(1, &m_depth);
        glGenTextures(1, &m_texture);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    // The size starts at 0 x 0, so the first call comes through here too. The attachments stay
    // with the framebuffer object, so at an unchanged size binding it is enough.
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps; with only level 0 the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Drawing goes back to the window before the objects are deleted. With m_fOffered
            // cleared, later calls return false at once and do not try again.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            m_fOffered = false;
            return false;
        }
    }
    glViewport(0, 0, width, height);
    return true;
}

void SceneTarget::End(int windowWidth, int windowHeight)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // The viewport is not among the saved groups, so the window's size set above outlasts the pop.
    // Matrices are not attributes either and get their own push and pop.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    // With the test off no depth is written either, so the quad leaves the window's depth buffer
    // alone.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Takes the texel as it is, so the current colour does not tint the scene.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With both matrices at identity, -1 to 1 spans the whole window. Texture (0, 0) goes to the
    // lower left corner, which keeps the scene upright.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is left at modelview, whatever it was on entry.
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}
