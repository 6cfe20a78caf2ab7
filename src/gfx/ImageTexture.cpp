// SPDX-License-Identifier: MIT
#include "gfx/ImageTexture.h"

#include "gfx/GLError.h"
#include "gfx/ImageFile.h"
#include "sys/Log.h"

#include <memory>

int LoadImageTexture(GLuint* texture, const char* name)
{
    glGenTextures(1, texture);
    // Describing the image already read the file's bytes, which the decode uses.
    const std::unique_ptr<ImageFile> image(ImageFile::imageWithName(name));
    if (image && image->CreateImageWithBitdepth(32)) {
        glBindTexture(GL_TEXTURE_2D, *texture);
        GLCheck("LoadImageTexture bind");
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(image->buffer_size.width), GLsizei(image->buffer_size.height),
                     0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image->buffer_ptr);
        GLCheck("LoadImageTexture upload");
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        GLCheck("LoadImageTexture parameters");
        return 0;
    }
    // The generated name stays: callers draw untextured with it and go on.
    LogLine("Unable to load texture %s", name ? name : "");
    return -1;
}
