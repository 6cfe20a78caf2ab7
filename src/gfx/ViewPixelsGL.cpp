// SPDX-License-Identifier: MIT
#include "gfx/ViewPixels.h"

#include <GL/gl.h>
#include <GL/glu.h>

// Swaps in a flat projection by pushing both GL matrix stacks, so each push needs its matching pop
// with GL_MODELVIEW current.
void PushViewPixelTransform(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void PopViewPixelTransform()
{
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
