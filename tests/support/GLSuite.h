// SPDX-License-Identifier: MIT
#pragma once

#include "support/OffscreenGL.h"

#include <gtest/gtest.h>

// One hidden window and GL context shared by the tests of a suite: opened
// before its first test (320 x 240 unless a suite's SetUpTestSuite opens
// another size) and closed after its last. Each test starts with a current
// context and no GL error pending.
class GLSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenSharedContext(320, 240); }
    static void TearDownTestSuite() { CloseSharedContext(); }
    void SetUp() override;

    static void OpenSharedContext(int width, int height);
    static void CloseSharedContext();

    static OffscreenGL* s_pgl;
};
