// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The game's data folder holds "Images", "Sounds" and "Music". It is found in
// this order: an explicit override (--data DIR), $VORTLANE_DATA_DIR, a folder
// beside the executable (the build tree's "data", or ../share/vortlane when
// installed), then the compiled-in install path.
void SetDataDirOverride(const std::string& dir);
// The player's --data DIR: the override, and one log line when DIR is no folder.
void UseDataDir(const std::string& dir);
std::string DataDir();

// Full path of a resource file, or an empty string when it is not there.
// The name is matched whole, extension included, and may not leave the folder.
std::string FindResource(const char* name, const char* folder);
