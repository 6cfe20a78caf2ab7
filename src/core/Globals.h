// SPDX-License-Identifier: MIT
#pragma once

#include <GL/gl.h>

// Each takes the pending OpenGL error (clearing it) and returns its code,
// GL_NO_ERROR when there is none. Called by the drawing code after its GL work.
GLenum glReportError();
GLenum glDebugStr();
