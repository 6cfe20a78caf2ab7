// SPDX-License-Identifier: MIT
#pragma once

#include <GL/gl.h>

// Takes the pending OpenGL error (clearing it) and returns its code,
// GL_NO_ERROR when there is none. The drawing code calls it after its GL
// work, by either name.
inline GLenum glReportError() { return glGetError(); }
inline GLenum glDebugStr() { return glReportError(); }
