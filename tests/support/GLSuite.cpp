// SPDX-License-Identifier: MIT
#include "support/GLSuite.h"

#include <GL/gl.h>

// Holds one context for a whole suite; opening another closes the old one first, and SetUp fails
// any test without a valid one.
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

void GLSuite::SetUp()
{
    ASSERT_TRUE(s_pgl && s_pgl->IsValid()) << "no GL context (is DISPLAY set?)";
    // Each call clears one error, and several may be pending.
    while (glGetError() != GL_NO_ERROR) {
    }
}
