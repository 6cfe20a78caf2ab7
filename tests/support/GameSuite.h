// SPDX-License-Identifier: MIT
#pragma once

#include "core/Game.h"
#include "support/GLErrorCatcher.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>

// The tests of a suite share one game, as a run of the program does: a
// suite's SetUpTestSuite makes s_pharness (and starts the game, after any
// settings of its own); the game is destroyed after the suite's last test.
// Each test starts with the GL context and the game in place.
class GameSuite : public ::testing::Test {
protected:
    static void TearDownTestSuite()
    {
        delete s_pharness;
        s_pharness = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_pharness != nullptr && s_pharness->GL()->IsValid());
        ASSERT_NE(Game::pGame, nullptr);
        m_pcaught = std::make_unique<rendertest::GLErrorCatcher>();
    }
    void TearDown() override
    {
        if (m_pcaught != nullptr)
            m_pcaught->ExpectNone();
        m_pcaught.reset();
    }

    static void Send(const InputEvent& input) { s_pharness->Send(input); }

    inline static GameHarness* s_pharness = nullptr;

private:
    std::unique_ptr<rendertest::GLErrorCatcher> m_pcaught;
};
