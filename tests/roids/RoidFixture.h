#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/OffscreenGL.h"
#include "settings/GameSettings.h"

// Asteroids build their shared GL resources on first construction, so every
// asteroid test runs with a current context and the default settings.
class RoidTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        GameSettings::Initialize();
        s_gl = std::make_unique<OffscreenGL>(64, 64);
    }
    static void TearDownTestSuite() { s_gl.reset(); }
    void SetUp() override { ASSERT_TRUE(s_gl->IsValid()); }

    static std::unique_ptr<OffscreenGL> s_gl;
};
