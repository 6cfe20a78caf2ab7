// SPDX-License-Identifier: MIT
#include "math/qmath.h"
#include "support/OffscreenGL.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

// GL's own rotation must load back as the very floats our quaternion
// matrix gives, so glLoadMatrixf / glMultMatrixf of ours turn things the
// same way.
TEST(Matrix4x4GL, SameFloatsAsGLRotate)
{
    OffscreenGL gl(16, 16);
    ASSERT_TRUE(gl.IsValid());
    struct Case {
        float degrees, x, y, z;
    } cases[] = {{90, 0, 0, 1}, {-30, 1, 0, 0}, {143, 0.48f, 0.6f, 0.64f}};
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(c.degrees, c.x, c.y, c.z);
        float fromGL[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, fromGL);

        TQ3Quaternion q;
        const TQ3Vector3D axis{c.x, c.y, c.z};
        Q3Quaternion_SetRotateAboutAxis(&q, &axis, c.degrees * 3.14159265f / 180.0f);
        TQ3Matrix4x4 m;
        Q3Matrix4x4_SetQuaternion(&m, &q);
        const float* ours = &m.value[0][0];
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(ours[i], fromGL[i], 1e-5f) << c.degrees << " at " << i;

        glLoadMatrixf(ours);
        float loaded[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, loaded);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(loaded[i], ours[i]);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
