// SPDX-License-Identifier: MIT
#include "core/Globals.h"

// Two names for the same glGetError call, so whichever runs first takes the error.
GLenum glReportError() { return glGetError(); }

GLenum glDebugStr() { return glGetError(); }
