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

// Keeps race recordings as plain files in one folder, with no index: the folder path is the only
// state, and the directory is listed afresh each time. Saving builds a time-stamped name, writes
// the file, then prunes. Pruning and removal both take their candidates from ReplayNames, whose
// sorted order stands for age, so the stamp in the name decides what goes, not the file's own
// times.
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
    // Copies finishing in the same second each get a name of their own.
    std::vector<std::string> paths = {stem + ".vlreplay"};
    for (int i = 2; i < 100; ++i)
        paths.push_back(stem + "-" + std::to_string(i) + ".vlreplay");
    std::string saved = WriteNewFileAtomically(m_folder, paths, text);
    if (saved.empty())
        LogLine("Replays: could not save %s (%s)", paths[0].c_str(), std::strerror(errno));
    // Runs after a failed save too, and only after the log line, since its own system calls may
    // change errno.
    PruneRaceReplays(kKeptRaceReplays);
    return saved;
}

namespace {

bool EndsWith(const std::string& name, const std::string& ending)
{
    // The strict comparison keeps the subtraction from wrapping and rejects a name that is nothing
    // but the ending.
    return name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

} // namespace

std::vector<std::string> ReplayArchive::ReplayNames(const std::string& prefix) const
{
    std::vector<std::string> names;
    DIR* pdir = ::opendir(m_folder.c_str());
    // A folder that can't be opened counts as empty, so callers then delete nothing.
    if (pdir == nullptr)
        return names;
    while (const dirent* pentry = ::readdir(pdir)) {
        const std::string name = pentry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && EndsWith(name, ".vlreplay"))
            names.push_back(name);
    }
    ::closedir(pdir);
    // The names sort by time: the oldest come first.
    std::sort(names.begin(), names.end());
    return names;
}

void ReplayArchive::PruneRaceReplays(size_t keep) const
{
    const std::vector<std::string> names = ReplayNames("race-");
    // Adding keep to i, rather than subtracting it from the size, avoids unsigned wrap when there
    // are fewer names than keep. With 23 names and keep 20, indexes 0 to 2 go.
    for (size_t i = 0; i + keep < names.size(); ++i)
        ::unlink((m_folder + "/" + names[i]).c_str());
    // Earlier releases kept the par pilot's recordings here, which nothing reads.
    for (const std::string& name : ReplayNames("par-"))
        ::unlink((m_folder + "/" + name).c_str());
}

bool ReplayArchive::RemoveOldestRaceReplay() const
{
    const std::vector<std::string> names = ReplayNames("race-");
    // The empty check must come first, as it guards names[0]; a failed unlink also gives false.
    return !names.empty() && ::unlink((m_folder + "/" + names[0]).c_str()) == 0;
}
