// SPDX-License-Identifier: MIT
#include "platform/OffscreenGL.h"
#include "platform/Resources.h"
#include "platform/UserDirs.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(OffscreenGL, ClearsAndReadsBackThroughLlvmpipe)
{
    OffscreenGL gl(64, 32);
    ASSERT_TRUE(gl.IsValid());
    glViewport(0, 0, 64, 32);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Resources, RejectsNamesThatLeaveTheFolder)
{
    SetDataDirOverride("/tmp");
    EXPECT_EQ(FindResource("../etc/passwd", "Images"), "");
    EXPECT_EQ(FindResource("..", "Images"), "");
    EXPECT_EQ(FindResource("", "Images"), "");
    EXPECT_EQ(FindResource("no-such-file.jpg", "Images"), "");
    SetDataDirOverride("");
}

TEST(UserDirs, IgnoresEmptyOrRelativeXdgConfigHome)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    std::string restore = saved ? saved : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ConfigDir(), "/cfg/vortlane");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(ConfigDir(), "/home/player/.config/vortlane");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    EXPECT_EQ(ConfigDir(), "/home/player/.config/vortlane");
    setenv("XDG_CONFIG_HOME", restore.c_str(), 1);
}
