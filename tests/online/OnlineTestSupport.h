// SPDX-License-Identifier: MIT
#pragma once

#include "online/BoardLink.h"

#include <chrono>
#include <string>
#include <thread>

// Ticks the link until its end-screen line is no longer "sending", or the
// time runs out; the link's own calls never wait.
inline std::string TickUntilAnswered(BoardLink* plink, int seconds = 30)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        plink->Tick();
        if (plink->LastRunStatus() != "Board: sending…")
            return plink->LastRunStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return plink->LastRunStatus();
}

inline BoardConfig SendingTo(const std::string& url)
{
    BoardConfig config;
    config.address = url;
    config.token = "token-for-tests";
    config.playerName = "Ana";
    config.fSendRuns = true;
    return config;
}
