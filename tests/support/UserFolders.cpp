// SPDX-License-Identifier: MIT
#include "support/UserFolders.h"

#include "sys/UserDirs.h"
#include "support/TestFolders.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Moves the process's user folders under one temporary root by setting environment variables, and
// checks that the paths later resolved from them lie under it. MakeUserFoldersPrivate fills the
// shared root pointer once; the root getter and the check read it, so until then every folder
// counts as outside. AbortUnlessUserFoldersPrivate turns a failed check into a message and a stop.
std::unique_ptr<TempFolder>& RootFolder()
{
    // Removed with everything in it when the program ends.
    static std::unique_ptr<TempFolder> s_proot;
    return s_proot;
}

const char* const kaszSubfolders[] = {"home", "config", "data", "cache", "state", "pictures"};

// $variable when it holds an absolute path, else $HOME/fallback: the rule the
// XDG base folders follow, here for the ones the game itself never names.
std::string XdgBaseFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/" + fallback;
}

// The added slash keeps out neighbours that share a prefix: for the folder /tmp/a, /tmp/a/home is
// inside, but /tmp/ab and /tmp/a itself are not. An empty folder contains nothing.
bool IsInside(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

} // namespace

void MakeUserFoldersPrivate()
{
    std::unique_ptr<TempFolder>& proot = RootFolder();
    if (proot)
        return;
    proot = std::make_unique<TempFolder>("user");
    bool fMade = !proot->Path().empty();
    for (const char* subfolder : kaszSubfolders)
        fMade = fMade && mkdir((*proot / subfolder).c_str(), 0700) == 0;
    if (!fMade) {
        std::fprintf(stderr, "cannot make private user folders for this test run\n");
        std::abort();
    }
    // An X server that asks for a cookie still finds it once HOME moves.
    const char* home = std::getenv("HOME");
    // Has to come before HOME is replaced below, as the cookie's path is built from the old value.
    // An XAUTHORITY already set is kept.
    if (home && !std::getenv("XAUTHORITY")) {
        const std::string cookie = std::string(home) + "/.Xauthority";
        if (access(cookie.c_str(), R_OK) == 0)
            setenv("XAUTHORITY", cookie.c_str(), 1);
    }
    setenv("HOME", (*proot / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (*proot / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (*proot / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (*proot / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (*proot / "state").c_str(), 1);
    // The pictures folder is named in a file, not a variable, so this needs the config folder made
    // above. The temporary stream closes the file when the statement ends.
    std::ofstream(*proot / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (*proot / "pictures") << "\"\n";
}

const std::string& PrivateUserFoldersRoot()
{
    // The function returns a reference, so the empty answer must outlive the call.
    static const std::string s_none;
    return RootFolder() ? RootFolder()->Path() : s_none;
}

std::string UserFolderNotPrivate()
{
    const char* home = std::getenv("HOME");
    const struct {
        const char* szName;
        std::string path;
    } folders[] = {
        {"home", home ? home : ""},
        {"config", ConfigDir()},
        {"data", UserDataDir()},
        {"pictures", PicturesDir()},
        {"cache", XdgBaseFolder("XDG_CACHE_HOME", ".cache")},
        {"state", XdgBaseFolder("XDG_STATE_HOME", ".local/state")},
    };
    for (const auto& folder : folders)
        if (!IsInside(folder.path, PrivateUserFoldersRoot()))
            return std::string(folder.szName) + " (" + folder.path + ")";
    return "";
}

void AbortUnlessUserFoldersPrivate(const char* who)
{
    const std::string outside = UserFolderNotPrivate();
    if (outside.empty())
        return;
    std::fprintf(stderr, "%s: the user folder %s is not private to this run; stopping before it is touched\n", who,
                 outside.c_str());
    std::abort();
}
