// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The runs waiting to reach the board, one replay file each in a folder of
// the user's data folder (by default UserDataDir()/outbox). A run is on
// disk, written in one durable step, before anything is sent, and leaves
// only once the board has answered for it: a game killed mid-send sends it
// again at its next start.
class BoardOutbox {
public:
    // The largest replay kept for sending; the board takes at most 256 KiB.
    static constexpr size_t kMaxEntryBytes = 1024 * 1024;
    // A player who races offline for months keeps this many, the newest.
    static constexpr size_t kMaxEntries = 500;

    BoardOutbox(); // the player's outbox folder
    explicit BoardOutbox(const std::string& folder);

    // Keeps a replay's text; the entry's name, or "" when it could not be
    // written (after a log line).
    std::string Add(const std::string& replayText) const;
    // The waiting entries' names, oldest first.
    std::vector<std::string> List() const;
    // The entry's replay text; false when it is gone or unreadable.
    bool Read(const std::string& name, std::string* ptext) const;
    void Remove(const std::string& name) const;
    // The entry's file, for reading and removing it away from the frames ("" for no entry's name).
    std::string PathOf(const std::string& name) const;

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};
