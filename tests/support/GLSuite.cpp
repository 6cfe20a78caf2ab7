// SPDX-License-Identifier: MIT
#include "support/GLSuite.h"

#include "support/GLErrorCatcher.h"

#include "gfx/GLError.h"

#include <GL/gl.h>

// Keeps one GL context in a static pointer for the tests of a suite, and gives each test a fresh
// error catcher.
OffscreenGL* GLSuite::s_pgl = nullptr;

void GLSuite::OpenSharedContext(int width, int height)
{
    CloseSharedContext();
    s_pgl = new OffscreenGL(width, height);
}

void GLSuite::CloseSharedContext()
{
    delete s_pgl;
    s_pgl = nullptr;
}

GLSuite::GLSuite() = default;
GLSuite::~GLSuite() = default;

void GLSuite::SetUp()
{
    ASSERT_TRUE(s_pgl && s_pgl->IsValid()) << "no GL context (is DISPLAY set?)";
    while (glGetError() != GL_NO_ERROR) {
    }
    GLTakeError();
    m_pcaught = std::make_unique<rendertest::GLErrorCatcher>();
}

void GLSuite::TearDown()
{
    // Null when an assertion in SetUp stopped it early, since the test framework runs TearDown
    // even then.
    if (m_pcaught == nullptr)
        return;
    m_pcaught->ExpectNone();
    m_pcaught.reset();
}
