// SPDX-License-Identifier: MIT
// The debug output's entry points are GL 4.3's.
#define GL_GLEXT_PROTOTYPES 1
#include "support/GLErrorCatcher.h"

#include "gfx/GLError.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

namespace rendertest {

struct GLErrorCatcherCallback {
    static void GLAPIENTRY OnMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message,
                                     const void* puser)
    {
        // GL passes back as const the pointer registered in the constructor; it is the catcher
        // itself, which is not const, so casting that away is valid.
        GLErrorCatcher::OnMessage(type, message, const_cast<void*>(puser));
    }
};

GLErrorCatcher::GLErrorCatcher()
{
    // Read before the glEnable below, or the destructor could not tell whether to switch debug
    // output off again.
    m_fWasEnabled = glIsEnabled(GL_DEBUG_OUTPUT) == GL_TRUE;
    glGetPointerv(GL_DEBUG_CALLBACK_FUNCTION, &m_pprevious);
    glGetPointerv(GL_DEBUG_CALLBACK_USER_PARAM, &m_ppreviousUser);
    glEnable(GL_DEBUG_OUTPUT);
    // Synchronous output delivers each message inside the GL call that caused it, on the same
    // thread, so m_errors needs no lock.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(&GLErrorCatcherCallback::OnMessage, this);
    m_fActive = glIsEnabled(GL_DEBUG_OUTPUT) == GL_TRUE;
}

GLErrorCatcher::~GLErrorCatcher()
{
    // GL holds a raw pointer to this object, so the earlier callback must be back before it is
    // gone.
    glDebugMessageCallback(reinterpret_cast<GLDEBUGPROC>(m_pprevious), m_ppreviousUser);
    if (!m_fWasEnabled)
        glDisable(GL_DEBUG_OUTPUT);
}

void GLErrorCatcher::OnMessage(unsigned type, const char* message, void* puser)
{
    if (type == GL_DEBUG_TYPE_ERROR)
        static_cast<GLErrorCatcher*>(puser)->m_errors.emplace_back(message);
}

void GLErrorCatcher::ExpectNone()
{
    for (const std::string& error : m_errors)
        ADD_FAILURE() << "GL error during the test: " << error;
    // A second call then reports just the errors that came after this one.
    m_errors.clear();
    EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR)) << "a GL error was raised during the test";
}

} // namespace rendertest
