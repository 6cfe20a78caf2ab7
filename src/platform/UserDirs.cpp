// SPDX-License-Identifier: MIT
#include "platform/UserDirs.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// $variable/vortlane when the variable holds an absolute path, else
// ~/fallback/vortlane.
std::string XdgDir(const char* variable, const char* fallback)
{
    const char* xdg = std::getenv(variable);
    // An absolute value wins outright: /srv/cfg gives /srv/cfg/vortlane, without the fallback
    // part.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/vortlane";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        struct passwd* entry = getpwuid(getuid());
        // A user id without a passwd entry gets /tmp. The entry is getpwuid's static storage, so
        // the path is copied into a string before returning.
        home = entry ? entry->pw_dir : "/tmp";
    }
    return std::string(home) + "/" + fallback + "/vortlane";
}

} // namespace

std::string ConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

std::string UserDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
