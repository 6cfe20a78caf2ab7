// SPDX-License-Identifier: MIT
#include "support/GameHarness.h"

#include "core/Game.h"
#include "core/GameEvent.h"
#include "support/UserFolders.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Runs the game inside a test process, around state the whole process shares: the game, its clock
// and XDG_DATA_HOME. The constructor moves the data folder and opens the context, StartGame then
// builds the game, and the destructor takes both down and puts the clock and the variable back.
// World, Send, Frame, Render and StartRace use the game unchecked, so StartGame must have
// succeeded first.
uint64_t g_usFake = 0;
uint64_t FakeClock() { return g_usFake; }

// Catches a second harness made before StartGame, while Game::pGame is still null.
bool g_fHarnessAlive = false;

} // namespace

GameHarness::GameHarness(int width, int height)
    : m_width(width),
      m_height(height),
      m_data("game-data", PrivateUserFoldersRoot())
{
    // Game::pGame and the clock are the process's: two harnesses would share them.
    if (g_fHarnessAlive || Game::pGame != nullptr) {
        std::fprintf(stderr, "GameHarness: another game is still running\n");
        std::abort();
    }
    g_fHarnessAlive = true;
    AbortUnlessUserFoldersPrivate("GameHarness");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    m_usualDataHome = dataHome ? dataHome : "";
    // Records and replays in a folder of this game's own.
    setenv("XDG_DATA_HOME", m_data.Path().c_str(), 1);
    m_pgl = std::make_unique<OffscreenGL>(width, height);
    // Tests drive races tick by tick from their first; one about the count sets it.
    Game::SetStartCountSeconds(0.0);
}

GameHarness::~GameHarness()
{
    // While the context is still current: the game's textures go with it.
    Game::Shutdown();
    m_pgl.reset();
    Game::SetClock(nullptr);
    Game::SetStartCountSeconds(Game::kStartCountSeconds);
    setenv("XDG_DATA_HOME", m_usualDataHome.c_str(), 1);
    g_fHarnessAlive = false;
}

void GameHarness::UseFakeClock(uint64_t stepUs)
{
    // Only the step is set; g_usFake keeps its value, so time carries on from an earlier harness
    // in the same process.
    m_stepUs = stepUs;
    Game::SetClock(FakeClock);
}

void GameHarness::AdvanceClock(uint64_t us) { g_usFake += us; }

bool GameHarness::StartGame()
{
    if (!m_pgl->IsValid())
        return false;
    Game::Init(m_width, m_height);
    return Game::pGame != nullptr;
}

bool GameHarness::IsReady() const { return m_pgl->IsValid() && Game::pGame != nullptr; }

Universe* GameHarness::World() const { return Game::pGame->GetUniverse(); }

void GameHarness::Send(const InputEvent& input) const
{
    const GameEvent event(input);
    Game::pGame->HandleEvent(&event);
}

void GameHarness::Frame()
{
    // Moved before the tick, so with a step of 16000 the first tick from 0 sees 16000.
    g_usFake += m_stepUs;
    Game::pGame->Tick();
    Render();
}

void GameHarness::Render() const { Game::pGame->Render(m_width, m_height); }

void GameHarness::StartRace() const
{
    Game::pGame->SwitchToState(kGameStateMenu);
    Game::pGame->SwitchToState(kGameStateRacing);
}
