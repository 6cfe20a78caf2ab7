// SPDX-License-Identifier: MIT
#include "race/ReplayArchive.h"

#include "sys/DurableFile.h"
#include "sys/Log.h"
#include "sys/UserDirs.h"
#include "race/FieldCode.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <unistd.h>
#include <vector>

ReplayArchive::ReplayArchive()
    : m_folder(UserDataDir() + "/replays")
{}

ReplayArchive::ReplayArchive(const std::string& folder)
    : m_folder(folder)
{}

std::string ReplayArchive::SaveRaceReplay(uint32_t seed, const std::string& text) const
{
    if (text.empty())
        return "";
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = m_folder + "/race-" + stamp + "-" + FieldCodeFromSeed(seed);
    std::string path = stem + ".vlreplay";
    for (int i = 2; StampOf(path).fExists && i < 100; ++i)
        path = stem + "-" + std::to_string(i) + ".vlreplay";
    std::string saved;
    if (WriteFileAtomically(m_folder, path, text))
        saved = path;
    else
        LogLine("Replays: could not save %s (%s)", path.c_str(), std::strerror(errno));
    PruneRaceReplays(kKeptRaceReplays);
    return saved;
}

void ReplayArchive::PruneRaceReplays(size_t keep) const
{
    DIR* pdir = ::opendir(m_folder.c_str());
    if (pdir == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* pentry = ::readdir(pdir)) {
        const std::string name = pentry->d_name;
        if (name.compare(0, 5, "race-") == 0 && name.size() > 9 && name.compare(name.size() - 9, 9, ".vlreplay") == 0)
            names.push_back(name);
    }
    ::closedir(pdir);
    if (names.size() <= keep)
        return;
    // The names sort by time: the oldest come first.
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + keep < names.size(); ++i)
        ::unlink((m_folder + "/" + names[i]).c_str());
}
