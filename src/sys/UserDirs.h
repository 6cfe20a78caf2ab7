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

// The per-user cache folder (what can be asked for again, such as the
// board's standings): $XDG_CACHE_HOME/vortlane, or ~/.cache/vortlane. The
// folder is not created here.
std::string UserCacheDir();

// The player's pictures folder as the desktop names it (XDG_PICTURES_DIR in
// the user-dirs.dirs file of the XDG config folder), else ~/Pictures. The
// folder is not created here.
std::string PicturesDir();

// The pictures folder named in the text of a user-dirs.dirs file, with
// $HOME replaced by home; empty when the file names none or an unusable one.
std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home);

// Creates the folder and any missing parents (mode 0755 before the umask);
// true when it exists as a folder afterwards.
bool MakeDirs(const std::string& path);
