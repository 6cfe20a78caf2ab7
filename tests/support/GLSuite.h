// SPDX-License-Identifier: MIT
#pragma once

#include "support/OffscreenGL.h"

#include <gtest/gtest.h>

#include <memory>

namespace rendertest {
class GLErrorCatcher;
}

// One hidden window and GL context shared by the tests of a suite: opened
// before its first test (320 x 240 unless a suite's SetUpTestSuite opens
// another size) and closed after its last. Each test starts with a current
// context and no GL error pending, and with the debug-output catcher
// installed: a GL error raised while it runs fails it at its end, as does
// one that a GLCheck took from GL.
class GLSuite : public ::testing::Test {
protected:
    GLSuite();
    ~GLSuite() override;
    static void SetUpTestSuite() { OpenSharedContext(320, 240); }
    static void TearDownTestSuite() { CloseSharedContext(); }
    void SetUp() override;
    void TearDown() override;
    // For a test that raises errors on purpose: what was caught so far.
    rendertest::GLErrorCatcher& CaughtErrors() { return *m_pcaught; }

    static void OpenSharedContext(int width, int height);
    static void CloseSharedContext();

    static OffscreenGL* s_pgl;

private:
    std::unique_ptr<rendertest::GLErrorCatcher> m_pcaught;
};
