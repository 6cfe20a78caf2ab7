// SPDX-License-Identifier: MIT
#include "sys/UserDirs.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Works out the per-user folders from the environment and creates folders on request. XdgBaseDir
// gives the base for settings, data and cache, with HomeDir behind it; PicturesDir reads
// user-dirs.dirs from the settings base and leaves its text to PicturesDirFromUserDirs. The path
// functions create nothing; MakeDirs does that for its callers.
std::string HomeDir()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        // An unset or relative HOME gives way to the password database, and a user without an
        // entry there gets /tmp.
        struct passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : "/tmp";
    }
    return home;
}

// $variable when it holds an absolute path, else ~/fallback.
std::string XdgBaseDir(const char* variable, const char* fallback)
{
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/')
        return xdg;
    return HomeDir() + "/" + fallback;
}

bool IsDir(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string ConfigDir() { return XdgBaseDir("XDG_CONFIG_HOME", ".config") + "/vortlane"; }

std::string UserDataDir() { return XdgBaseDir("XDG_DATA_HOME", ".local/share") + "/vortlane"; }

std::string UserCacheDir() { return XdgBaseDir("XDG_CACHE_HOME", ".cache") + "/vortlane"; }

std::string PicturesDirFromUserDirs(const std::string& text, const std::string& home)
{
    std::istringstream lines(text);
    std::string line;
    std::string found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        // The key must come right after the indentation, so a line commented out with "#" is
        // skipped.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        // The file's own format: a double-quoted path that is absolute or
        // starts with $HOME; nothing else in it is expanded.
        if (value.size() < 2 || value[0] != '"')
            continue;
        const size_t end = value.find('"', 1);
        if (end == std::string::npos)
            continue;
        value = value.substr(1, end - 1);
        // $HOME counts only as a whole first component. With home "/home/u", "$HOME/Pics" becomes
        // "/home/u/Pics", but "$HOMEDIR/Pics" is not replaced and, lacking a leading slash, is
        // skipped.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value.replace(0, 5, home);
        else if (value.empty() || value[0] != '/')
            continue;
        // A path that would need more expanding or unescaping is passed over; a good value from an
        // earlier line stays in found.
        if (value.find('$') != std::string::npos || value.find('\\') != std::string::npos)
            continue;
        found = value; // the last assignment wins, as in a shell
    }
    return found;
}

std::string PicturesDir()
{
    const std::string home = HomeDir();
    std::ifstream file(XdgBaseDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        std::string dir = PicturesDirFromUserDirs(text.str(), home);
        if (!dir.empty())
            return dir;
    }
    return home + "/Pictures";
}

bool MakeDirs(const std::string& path)
{
    if (path.empty())
        return false;
    // The search starts at 1 to step over a root slash: "/a/b/c" makes "/a" and "/a/b" here and
    // the full path after the loop.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string parent = path.substr(0, slash);
        if (mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    // mkdir reports EEXIST for a plain file of that name as well, so only this check tells a
    // folder from a file.
    return IsDir(path);
}
