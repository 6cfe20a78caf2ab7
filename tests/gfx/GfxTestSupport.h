// SPDX-License-Identifier: MIT
#pragma once

#include "support/GLSuite.h"
#include "support/TestFiles.h"
#include "support/TestFolders.h"

#include <GL/gl.h>

#include <vector>

// Level 0 of a texture as 8-bit pixels in the given format, row 0 first.
inline std::vector<unsigned char> ReadTexture(GLenum target, GLuint texture, GLenum format, int* width, int* height)
{
    glBindTexture(target, texture);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &h);
    *width = w;
    *height = h;
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!pixels.empty())
        glGetTexImage(target, 0, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
