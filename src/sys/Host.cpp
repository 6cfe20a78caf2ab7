// SPDX-License-Identifier: MIT
#include "sys/Host.h"

#include <csignal>

namespace {
// A handler may interrupt any read of these flags, so both use the type that signal code can write
// whole.
volatile std::sig_atomic_t g_fQuitRequested = 0;
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int signalNumber)
{
    // Stored before the flag, so whoever sees a signal's request also finds its number.
    g_quitSignal = signalNumber;
    g_fQuitRequested = 1;
}
} // namespace

void RequestQuit() { g_fQuitRequested = 1; }

bool IsQuitRequested() { return g_fQuitRequested != 0; }

void ClearQuitRequest()
{
    g_fQuitRequested = 0;
    g_quitSignal = 0;
}

void InstallQuitSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a sleep or a wait ends at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Stays 0 after RequestQuit() alone, which sets just the flag.
int QuitSignalReceived() { return g_quitSignal; }
