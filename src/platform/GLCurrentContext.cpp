// SPDX-License-Identifier: MIT
#include "platform/GLCurrentContext.h"

#include <SDL.h>

// Returns SDL's handle as void*, keeping SDL types from callers.
void* CurrentGLContext() { return SDL_GL_GetCurrentContext(); }
