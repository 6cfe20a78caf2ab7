// SPDX-License-Identifier: MIT
#include "platform/Host.h"

namespace {
// Keeps one process-wide quit flag that stays set until it is cleared.
bool g_fQuitRequested = false;
}

void RequestQuit() { g_fQuitRequested = true; }

bool IsQuitRequested() { return g_fQuitRequested; }

void ClearQuitRequest() { g_fQuitRequested = false; }
