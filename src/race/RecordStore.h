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
    // The largest record file read (a path of some hours fits easily); a
    // record that would be larger is not written.
    static constexpr size_t kMaxFileBytes = 8u << 20;
    // Nesting our own records never come near (the ghost is three deep);
    // deeper text is refused before it is parsed.
    static constexpr int kMaxDepth = 8;

    RecordStore(); // the player's records folder
    explicit RecordStore(const std::string& folder);

    // The record of the field, or false when there is none usable.
    bool Load(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;

    // Offers a finished run. Under the lock the file is read again (another
    // copy may have written a better run meanwhile); the run is written only
    // when it beats what is there. bestReplayText, when given, is the run's
    // recording: it is written as run.replayFile in ReplaysFolder() before
    // the record that names it, so a record never names a recording of
    // another run. *pprevious (when given) gets the best that stood before,
    // *pfHadPrevious whether there was one. True when the run is now the
    // record on disk, or waits for the lock that another copy holds (then
    // *pfHadPrevious is false); the waiting offer is retried with the next
    // offer and by OfferPending.
    bool Offer(uint32_t seed, const FieldSettings& settings, const FieldRecord& run, FieldRecord* pprevious = nullptr,
               bool* pfHadPrevious = nullptr, const std::string& bestReplayText = std::string());

    // Retries the offers that waited for a lock (at exit); one log line for
    // those that still could not be written.
    static void OfferPending();
    static bool HasPendingOffers();

    // Removes the temporary files that killed writes left in the folder and
    // its replays folder; files still being written are left, never waited for.
    static void RemoveStaleTempFiles(const std::string& folder);

    // The best run's recording of a field: its name carries the time, so
    // the record always names the file of its own run.
    static std::string BestReplayName(uint32_t seed, const FieldSettings& settings, int64_t bestMs);
    // Beside the records folder: <parent>/replays.
    std::string ReplaysFolder() const;

    std::string PathFor(uint32_t seed, const FieldSettings& settings) const;
    const std::string& Folder() const { return m_folder; }

    // The record's file text and back; false (with the reason) for text that
    // is not a record of this field.
    static std::string ToText(uint32_t seed, const FieldSettings& settings, const FieldRecord& record);
    static bool FromText(const std::string& text, uint32_t seed, const FieldSettings& settings, FieldRecord* precord,
                         std::string* preason);

private:
    // False when the lock stayed held by another copy; else *pfTaken says
    // whether the run is now the record on disk.
    bool OfferLocked(uint32_t seed, const FieldSettings& settings, const FieldRecord& run,
                     const std::string& bestReplayText, FieldRecord* pprevious, bool* pfHadPrevious, bool* pfTaken);
    bool LoadPath(const std::string& path, uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;

    std::string m_folder;
};

// Today's date on the local calendar as "YYYY-MM-DD".
std::string TodayText();
