// SPDX-License-Identifier: MIT
// The ship's view as the model-view matrix; the rest of the ship needs no GL.
#include "world/Camera.h"

#include <GL/glu.h>

void Camera::LookAt() const
{
    glLoadIdentity();
    gluLookAt((double)m_pos.x, (double)m_pos.y, (double)m_pos.z, (double)m_ptLookAt.x, (double)m_ptLookAt.y,
              (double)m_ptLookAt.z, (double)m_up.x, (double)m_up.y, (double)m_up.z);
}
