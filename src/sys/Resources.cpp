// SPDX-License-Identifier: MIT
#include "sys/Resources.h"

#include "sys/Log.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#ifndef VORTLANE_INSTALL_DATA_DIR
// Finds the data folder and the files in it. Only the override is remembered; DataDir goes through
// its other sources afresh on each call, and FindResource builds on its answer. An override or
// environment value is taken as it stands, while a folder beside the executable must first pass
// LooksLikeDataDir.
#define VORTLANE_INSTALL_DATA_DIR "/usr/local/share/vortlane"
#endif
// The installed data folder seen from the installed executable's folder.
#ifndef VORTLANE_DATA_DIR_FROM_BIN
#define VORTLANE_DATA_DIR_FROM_BIN "../share/vortlane"
#endif

namespace {

std::string g_strDataDirOverride;

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string ExecutableDir()
{
    char buffer[4096];
    // readlink writes no terminating NUL, so one byte of the buffer is held back for it.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    buffer[length] = '\0';
    std::string path(buffer);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool LooksLikeDataDir(const std::string& dir)
{
    // One of the three subfolders is enough, so a partial data set still counts.
    return IsDirectory(dir + "/Images") || IsDirectory(dir + "/Sounds") || IsDirectory(dir + "/Music");
}

} // namespace

void SetDataDirOverride(const std::string& dir) { g_strDataDirOverride = dir; }

void UseDataDir(const std::string& dir)
{
    SetDataDirOverride(dir);
    // This only warns: the override stays in force, and DataDir does not fall back to another
    // folder.
    if (!IsDirectory(dir))
        LogLine("Data folder %s does not exist: images, sounds and music will be missing", dir.c_str());
}

std::string DataDir()
{
    if (!g_strDataDirOverride.empty())
        return g_strDataDirOverride;
    const char* env = std::getenv("VORTLANE_DATA_DIR");
    if (env && *env)
        return env;
    std::string exeDir = ExecutableDir();
    if (!exeDir.empty()) {
        // Tests and benchmarks sit one or two folders below the build root.
        const char* candidates[] = {"/data", "/../data", "/../../data", ("/" VORTLANE_DATA_DIR_FROM_BIN)};
        // The first match wins, so a build tree's data goes before an installed set. With the
        // default setting, an executable in /usr/bin tries /usr/bin/../share/vortlane last.
        for (const char* candidate : candidates) {
            std::string dir = exeDir + candidate;
            if (LooksLikeDataDir(dir))
                return dir;
        }
    }
    return VORTLANE_INSTALL_DATA_DIR;
}

std::string FindResource(const char* name, const char* folder)
{
    if (!name || !*name || !folder)
        return std::string();
    std::string strName(name);
    // A resource name is a plain file name: no separators, no parent links.
    if (strName.find('/') != std::string::npos || strName == "." || strName == "..")
        return std::string();
    std::string path = DataDir() + "/" + folder + "/" + strName;
    // stat follows symbolic links, so a link to a regular file is found too, while a folder of
    // that name is not.
    return IsRegularFile(path) ? path : std::string();
}
