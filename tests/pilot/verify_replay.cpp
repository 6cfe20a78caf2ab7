// SPDX-License-Identifier: MIT
// verify_replay FILE: flies a recording with the simulation libraries alone
// and exits as `vortlane --replay FILE --verify` does (0: it reaches its
// recorded result). Linked with no SDL, GL or GLU, it shows that a replay
// check, and so a board server, needs none of them.
#include "pilot/ReplayDriver.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    GameSettings::SetReadOnly(true);
    GameSettings::Initialize();
    Replay replay;
    std::string reason;
    if (!LoadReplayFile(argv[1], &replay, &reason)) {
        std::fprintf(stderr, "%s: cannot verify %s: it is %s\n", argv[0], argv[1], reason.c_str());
        return 2;
    }
    const std::string mismatch = ReplayMismatch(replay);
    if (!mismatch.empty()) {
        std::fprintf(stderr, "%s: cannot verify %s: %s\n", argv[0], argv[1], mismatch.c_str());
        return 2;
    }
    return VerifyReplay(replay, stdout);
}
