// SPDX-License-Identifier: MIT
#pragma once

// Ends the event loop cleanly after the current event or frame (the menus'
// "Quit"). Safe to call when no loop runs: the request is only recorded.
void RequestQuit();
bool IsQuitRequested();
// For tests: forget a recorded request.
void ClearQuitRequest();
