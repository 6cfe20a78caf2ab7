// SPDX-License-Identifier: MIT
#pragma once

#include <GL/gl.h>

// Called after a piece of drawing's GL work, `where` naming the site (a
// string literal). Takes the pending GL error, logs the first one raised at
// each site (once, so a frame loop cannot flood the log), and keeps the
// first error for GLTakeError: taking it from GL does not hide it from a
// later check.
void GLCheck(const char* where);

// The first GL error since the last call, whether a GLCheck took it from GL
// or it is still pending there; GL_NO_ERROR when there was none. Clears it.
GLenum GLTakeError();
