// SPDX-License-Identifier: MIT
#pragma once

#include <GL/gl.h>

// Loads the image file name from the "Images" folder into a new GL_TEXTURE_2D
// (BGRA, linear filters, repeat wrap, no mipmaps), left bound. A texture name
// is always generated into *texture first; on failure it stays a valid, empty
// texture, "Unable to load texture <name>" is logged and -1 is returned.
// Returns 0 on success. Needs a current GL context.
int LoadImageTexture(GLuint* texture, const char* name);
