// SPDX-License-Identifier: MIT
#pragma once

#include "support/OffscreenGL.h"
#include "support/TestFolders.h"

#include <cstdint>
#include <memory>
#include <string>

struct InputEvent;
class Universe;

// The whole game as the program runs it, for the tests and benchmarks that
// drive it as the view host does: a hidden GL context of the given size, a
// private settings store and a private folder for records and replays (it
// stops the process unless every user folder is private), then the game
// built by Game::Init. Settings changed between the constructor and
// StartGame are what the game starts with. Races start with no count
// (Game::SetStartCountSeconds puts it back). One harness at a time; the game
// is destroyed, the usual clock and count restored and the folders removed
// when it goes away.
class GameHarness {
public:
    GameHarness(int width, int height);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Ticks take their time from a clock that moves only by stepUs at each
    // Frame (and by AdvanceClock), not from the real one. Before StartGame.
    void UseFakeClock(uint64_t stepUs);
    void AdvanceClock(uint64_t us);

    // Builds the game through Game::Init; false without a GL context.
    bool StartGame();
    // The context opened and the game is built.
    bool IsReady() const;

    OffscreenGL* GL() const { return m_pgl.get(); }
    Universe* World() const;
    // The folder the game keeps records and replays in ($XDG_DATA_HOME).
    const std::string& DataFolder() const { return m_data.Path(); }

    // Hands the event to the game as the view host does.
    void Send(const InputEvent& input) const;
    // One frame as the view host runs it: the fake clock's step, a tick, a render.
    void Frame();
    // Draws a frame without ticking.
    void Render() const;
    // From any state to a fresh race: the menus' state, then racing.
    void StartRace() const;

private:
    int m_width;
    int m_height;
    uint64_t m_stepUs = 0;
    std::string m_usualDataHome; // $XDG_DATA_HOME before this
    PrivateSettingsStore m_store;
    TempFolder m_data;
    std::unique_ptr<OffscreenGL> m_pgl;
};
