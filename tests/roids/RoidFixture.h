// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/OffscreenGL.h"
#include "settings/GameSettings.h"

// Asteroids build their shared GL resources on first construction, so every
// asteroid test runs with a current context. Settings start from the
// defaults in a fresh store, so a value a failed test left behind cannot
// leak into the next run.
class RoidTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char folder[] = "/tmp/vortlane-roids-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        s_storeFolder = folder;
        GameSettings::SetStoreFolder(folder);
        GameSettings::Initialize();
        s_gl = std::make_unique<OffscreenGL>(64, 64);
    }
    static void TearDownTestSuite()
    {
        s_gl.reset();
        GameSettings::SetStoreFolder(nullptr);
        std::filesystem::remove_all(s_storeFolder);
    }
    void SetUp() override { ASSERT_TRUE(s_gl->IsValid()); }

    static std::unique_ptr<OffscreenGL> s_gl;
    static std::string s_storeFolder;
};
