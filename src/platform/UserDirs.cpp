// SPDX-License-Identifier: MIT
#include "platform/UserDirs.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string ConfigDir()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vortlane";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        struct passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/vortlane";
}
