// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Whether a line on stderr would go unseen: no terminal takes it, as when a
// file manager starts the game from its desktop entry.
bool IsStderrUnseen();

// Whether there is a display to show a window on.
bool HasDisplay();

// The system's message box (SDL's own, drawn without any helper program on
// X11) with the message and an OK button, waited for until it is closed.
// False when none could be shown; the caller then shows the message itself.
bool ShowMessageBox(const std::string& title, const std::string& message);
