// SPDX-License-Identifier: MIT
// Memory over long play: 50 races, each finished and restarted through the
// game object as the end-of-race screen's "Restart Race" does, with frames
// drawn in between. Prints the resident set after restart 10 and after 50.
// Goal: growth <= 2 MiB between the two.
// Run under Xvfb or with SDL_VIDEODRIVER=offscreen; LP_NUM_THREADS defaults
// to 2 as in the tests.
#include "core/Game.h"
#include "platform/Memory.h"
#include "sys/Resources.h"
#include "support/GameHarness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kRestarts = 50;
constexpr int kFramesPerRace = 20;
constexpr double kGoalMiB = 2.0;

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// As the view host runs them: tick, render, swap.
void Frames(GameHarness* pharness, int count)
{
    for (int i = 0; i < count; ++i) {
        pharness->Frame();
        pharness->GL()->Swap();
    }
}

} // namespace

int main()
{
    setenv("LP_NUM_THREADS", "2", 0);
    KeepFreedMemoryBetweenFrames(); // as the game does at start
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::getenv("VORTLANE_DATA_DIR") == nullptr)
        SetDataDirOverride(VORTLANE_BENCH_DATA_DIR);
    // Records and replays of the 50 races go to private folders, not the player's.
    GameHarness harness(kWidth, kHeight);
    if (!harness.StartGame()) {
        std::fprintf(stderr, "bench_restarts: no GL context (set DISPLAY or SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    Frames(&harness, kFramesPerRace);
    long atTen = 0;
    for (int restart = 1; restart <= kRestarts; ++restart) {
        Game::pGame->SwitchToState(kGameStateRacing);
        Frames(&harness, kFramesPerRace);
        Game::pGame->SwitchToState(kGameStateRaceOver);
        Frames(&harness, kFramesPerRace);
        if (restart == 10)
            atTen = ResidentKiB();
    }
    const long atFifty = ResidentKiB();
    const double growthMiB = (atFifty - atTen) / 1024.0;
    std::printf("bench_restarts: RSS after restart 10: %.1f MiB, after 50: %.1f MiB, growth %.2f MiB "
                "(goal <= %.1f MiB): %s\n",
                atTen / 1024.0, atFifty / 1024.0, growthMiB, kGoalMiB, growthMiB <= kGoalMiB ? "met" : "MISSED");
    return 0;
}
