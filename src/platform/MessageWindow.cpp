// SPDX-License-Identifier: MIT
#include "platform/MessageWindow.h"

#include "sys/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <unistd.h>

// Three independent checks and actions for getting an error to the player: whether stderr reaches
// a terminal, whether a display is named, and a blocking SDL box.
bool IsStderrUnseen() { return ::isatty(STDERR_FILENO) == 0; }

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset.
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    return false;
}

bool ShowMessageBox(const std::string& title, const std::string& message)
{
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0)
        return true;
    LogLine("No message box (%s); the game's window shows the message", SDL_GetError());
    return false;
}
