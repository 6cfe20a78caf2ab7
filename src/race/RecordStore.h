// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"
#include "race/GhostPath.h"
#include "race/RaceTime.h"

#include <cstdint>
#include <string>

// The best run on one field (seed and field settings).
struct FieldRecord {
    int64_t bestMs = 0;
    std::string date;                      // "YYYY-MM-DD", local calendar
    int64_t splitsMs[kRaceGateCount] = {}; // race clock at each gate
    std::string replayFile;                // the run's recording, in the replays folder
    GhostPath ghost;
};

// Per-field records, one small JSON file per field code and field settings
// in a folder (by default UserDataDir()/records). Files are replaced in one
// durable step under a lock, so a crash, a full disk or a second running
// copy never loses a record; a file that cannot be used is moved aside with
// one log line and counts as no record.
class RecordStore {
public:
    // The largest record file read (a path of some hours fits easily).
    static constexpr size_t kMaxFileBytes = 8u << 20;

    RecordStore(); // the player's records folder
    explicit RecordStore(const std::string& folder);

    // The record of the field, or false when there is none usable.
    bool Load(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;

    // Offers a finished run. Under the lock the file is read again (another
    // copy may have written a better run meanwhile); the run is written only
    // when it beats what is there. *pprevious (when given) gets the best that
    // stood before, *pfHadPrevious whether there was one. True when the run
    // is now the record on disk.
    bool Offer(uint32_t seed, const FieldSettings& settings, const FieldRecord& run, FieldRecord* pprevious = nullptr,
               bool* pfHadPrevious = nullptr);

    std::string PathFor(uint32_t seed, const FieldSettings& settings) const;
    const std::string& Folder() const { return m_folder; }

    // The record's file text and back; false (with the reason) for text that
    // is not a record of this field.
    static std::string ToText(uint32_t seed, const FieldSettings& settings, const FieldRecord& record);
    static bool FromText(const std::string& text, uint32_t seed, const FieldSettings& settings, FieldRecord* precord,
                         std::string* preason);

private:
    bool LoadPath(const std::string& path, uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;

    std::string m_folder;
};

// Today's date on the local calendar as "YYYY-MM-DD".
std::string TodayText();
