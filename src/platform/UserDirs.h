// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The per-user settings folder: $XDG_CONFIG_HOME/vortlane, or
// ~/.config/vortlane when XDG_CONFIG_HOME is unset, empty or relative.
// The folder is not created here.
std::string ConfigDir();

// The per-user data folder (records, replays): $XDG_DATA_HOME/vortlane, or
// ~/.local/share/vortlane when XDG_DATA_HOME is unset, empty or relative.
// The folder is not created here.
std::string UserDataDir();
