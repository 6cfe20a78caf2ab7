// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The recordings of finished races in a replays folder (by default
// UserDataDir()/replays), each under a new name that sorts by the time of
// its race; only the newest are kept. The best runs' recordings lie in the
// same folder under other names and are never pruned.
class ReplayArchive {
public:
    // How many recordings of finished races are kept beside the best runs.
    static constexpr size_t kKeptRaceReplays = 20;

    ReplayArchive(); // the player's replays folder
    explicit ReplayArchive(const std::string& folder);

    // Saves a finished race's recording (text; nothing for none) as
    // race-<date>-<time>-<field code>.vlreplay, numbered when the name is
    // taken, then prunes the oldest. Its path, or "" when it could not be
    // written (after a log line).
    std::string SaveRaceReplay(uint32_t seed, const std::string& text) const;
    // Deletes all but the newest `keep` recordings of finished races (and
    // the par pilot's recordings that earlier releases left).
    void PruneRaceReplays(size_t keep) const;
    // Deletes the oldest recording of a finished race, to make room for a
    // best run's files; false when there is none.
    bool RemoveOldestRaceReplay() const;

    const std::string& Folder() const { return m_folder; }

private:
    // The recordings whose names start with prefix, oldest first.
    std::vector<std::string> ReplayNames(const std::string& prefix) const;
    std::string m_folder;
};
