// SPDX-License-Identifier: MIT
#pragma once

#include "online/BoardClient.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One standing as kept on disk: the link's key for it ("field CODE",
// "daily today"), what the board said and when (seconds since the epoch).
struct KeptStanding {
    std::string key;
    std::string bestName;
    int64_t bestMs = 0;
    int rank = 0;
    int cRuns = 0;
    std::vector<BoardRow> rows;
    int64_t fetchedUnix = 0;
};

// The standings last heard from one board, in a small file of the user's
// cache folder (by default UserCacheDir()/board-standings.json), so that
// the screens show them after a restart with their age instead of nothing.
// The file is replaced in one step and holds at most kMaxKept standings
// (the newest); anything unreadable in it is passed over, never trusted.
class BoardStandingsCache {
public:
    static constexpr size_t kMaxKept = 200;
    static constexpr size_t kMaxRows = 30;
    static constexpr size_t kMaxFileBytes = 1024 * 1024;

    BoardStandingsCache(); // the player's cache file
    explicit BoardStandingsCache(const std::string& path);

    // The standings kept for board (BoardAddress::Identity); a daily
    // board's only on the day it was heard. Empty when there is no usable file.
    std::vector<KeptStanding> Load(const std::string& board, int64_t nowUnix) const;
    // Replaces the file with these (the newest kMaxKept); false when it
    // could not be written.
    bool Save(const std::string& board, std::vector<KeptStanding> standings) const;

    // The file's text, and back (for Load and Save, and fuzzing).
    static std::string ToText(const std::string& board, std::vector<KeptStanding> standings);
    static std::vector<KeptStanding> FromText(const std::string& text, const std::string& board, int64_t nowUnix);

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
