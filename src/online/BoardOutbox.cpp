// SPDX-License-Identifier: MIT
#include "online/BoardOutbox.h"

#include "sys/DurableFile.h"
#include "sys/Log.h"
#include "sys/UserDirs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <ctime>
#include <unistd.h>

namespace {

// Keeps each waiting replay as one file, with the folder itself as the only list: no index is held
// in memory, so List reads the directory afresh. Add makes room, then writes under a name built
// from the clock, and List sorts those names to recover the order of the races. IsEntryName
// filters what List, Read, PathOf and Remove accept, so other files in the folder are not listed,
// read or removed by name.
const char kPrefix[] = "run-";
const char kEnding[] = ".vlreplay";

// Only digits and dashes may stand between prefix and ending, so an accepted name holds no slash
// and cannot lead out of the folder. At least one such character is required: "run-.vlreplay" is
// refused.
bool IsEntryName(const std::string& name)
{
    const size_t cPrefix = sizeof kPrefix - 1, cEnding = sizeof kEnding - 1;
    if (name.size() <= cPrefix + cEnding || name.compare(0, cPrefix, kPrefix) != 0 ||
        name.compare(name.size() - cEnding, cEnding, kEnding) != 0)
        return false;
    for (size_t i = cPrefix; i < name.size() - cEnding; ++i) {
        if (!(std::isdigit(static_cast<unsigned char>(name[i])) || name[i] == '-'))
            return false;
    }
    return true;
}

} // namespace

BoardOutbox::BoardOutbox()
    : m_folder(UserDataDir() + "/outbox")
{}

BoardOutbox::BoardOutbox(const std::string& folder)
    : m_folder(folder)
{}

std::string BoardOutbox::Add(const std::string& replayText) const
{
    if (replayText.empty() || replayText.size() > kMaxEntryBytes)
        return std::string();
    RemoveStaleTempFiles(m_folder, kEnding);
    // With 502 names the loop below removes the first 3, leaving 499 and room for one more. The
    // size test comes first because the unsigned subtraction would wrap with fewer than
    // kMaxEntries names.
    std::vector<std::string> names = List();
    // The oldest go first when an offline player's outbox is full.
    for (size_t i = 0; names.size() >= kMaxEntries && i < names.size() - kMaxEntries + 1; ++i)
        Remove(names[i]);
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Names sort by the moment of the race; the counter keeps two of one
    // millisecond (or two copies of the game) apart.
    const long long ms = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
    std::vector<std::string> paths;
    // Padding the milliseconds to 13 digits makes text order match number order, which List relies
    // on.
    for (int i = 0; i < 1000; ++i) {
        char aname[64];
        std::snprintf(aname, sizeof aname, "%s%013lld-%05d-%03d%s", kPrefix, ms, int(getpid() % 100000), i, kEnding);
        paths.push_back(m_folder + "/" + aname);
    }
    const std::string saved = WriteNewFileAtomically(m_folder, paths, replayText);
    if (saved.empty()) {
        LogLine("cannot keep the run for the board in %s: %s", m_folder.c_str(), std::strerror(errno));
        return std::string();
    }
    return saved.substr(m_folder.size() + 1);
}

std::vector<std::string> BoardOutbox::List() const
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(m_folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsEntryName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool BoardOutbox::Read(const std::string& name, std::string* ptext) const
{
    if (!IsEntryName(name))
        return false;
    std::string why;
    return ReadCappedFile(m_folder + "/" + name, kMaxEntryBytes, ptext, &why) == kFileRead;
}

std::string BoardOutbox::PathOf(const std::string& name) const
{
    return IsEntryName(name) ? m_folder + "/" + name : std::string();
}

void BoardOutbox::Remove(const std::string& name) const
{
    if (IsEntryName(name))
        ::unlink((m_folder + "/" + name).c_str());
}
