// SPDX-License-Identifier: MIT
// Apart from GLView.cpp: the X headers' names (Window, None, Status) would
// clash with its own.
#include "platform/GLDrawableSize.h"

#include <GL/glx.h>

bool CurrentGLDrawableSize(int* pwidth, int* pheight)
{
    Display* pdisplay = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (pdisplay == nullptr || drawable == 0)
        return false;
    unsigned int width = 0, height = 0;
    glXQueryDrawable(pdisplay, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(pdisplay, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16)
        return false;
    *pwidth = int(width);
    *pheight = int(height);
    return true;
}
