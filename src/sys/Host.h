// SPDX-License-Identifier: MIT
#pragma once

// Ends the event loop cleanly after the current event or frame (the menus'
// "Quit"). Safe to call when no loop runs: the request is only recorded.
void RequestQuit();
bool IsQuitRequested();
// For tests: forget a recorded request (and a received signal).
void ClearQuitRequest();

// SIGINT and SIGTERM record a quit request instead of ending the process on
// the spot, so the frame loop, a lock wait or a replay check can stop
// cleanly within a moment. Call before the platform starts SDL.
void InstallQuitSignalHandlers();
// The signal that asked to quit, or 0; a process ended by one exits with
// 128 + its number, as shells expect.
int QuitSignalReceived();
