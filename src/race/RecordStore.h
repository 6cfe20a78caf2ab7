// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"
#include "race/GhostPath.h"
#include "race/RaceTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The par pilot's run on a field: its time, splits and path. A par of 0
// is not known yet; fNone says the pilot could not finish the field.
struct FieldPar {
    int64_t ms = 0;
    bool fNone = false;
    int64_t splitsMs[kRaceGateCount] = {};
    GhostPath ghost;
    bool IsKnown() const { return ms > 0; }
    // Whether the pilot still has to fly the field.
    bool IsWanted() const { return ms <= 0 && !fNone; }
};

// A finished run among a field's fastest: its exact time and the day it was
// raced ("YYYY-MM-DD", local calendar); its medal follows from the par.
struct FieldRun {
    int64_t ms = 0;
    std::string date;
};

// One field's record (seed and field settings): its best run, its par and
// how often it was raced.
struct FieldRecord {
    // The fastest finished runs kept, with their dates.
    static constexpr int kKeptRuns = 10;

    int64_t bestMs = 0;                    // 0 while no race on the field was finished
    std::string date;                      // of the best run, "YYYY-MM-DD", local calendar
    int64_t splitsMs[kRaceGateCount] = {}; // race clock at each gate
    std::string replayFile;                // the run's recording, in the replays folder
    GhostPath ghost;

    int attempts = 0; // races started
    int finishes = 0;
    std::string lastRaced; // "YYYY-MM-DD"
    // The fastest time between each gate and the one before over every
    // finished run (0 for none yet): their sum is the best possible time.
    int64_t bestSegmentsMs[kRaceGateCount] = {};
    FieldPar par;
    // The fastest finished runs, fastest first (the best run first), at most
    // kKeptRuns; an equal time raced later stands after the earlier one.
    std::vector<FieldRun> runs;

    bool HasBest() const { return bestMs > 0; }
    // Whether a race was ever started or finished on the field (a par found
    // from the shell alone is no race).
    bool WasRaced() const { return attempts > 0 || finishes > 0 || HasBest(); }
    // Takes a finished run among the fastest, if it is one of them.
    void AddRun(int64_t ms, const std::string& runDate);
    // The sum of the best segments, or 0 before a finish.
    int64_t BestPossibleMs() const;
    // Takes a finished run's splits into the best segments.
    void AddSegments(const int64_t* psplitsMs);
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

    // Retries the offers and changes that waited for a lock (at exit).
    static void OfferPending();
    static bool HasPendingOffers();

    // Removes the temporary files that killed writes left in the folder and
    // its replays folder, and the lock files no copy holds; files still being
    // written or locked are left, never waited for.
    static void RemoveStaleTempFiles(const std::string& folder);

    // The best run's recording of a field: its name carries the time, so
    // the record always names the file of its own run.
    static std::string BestReplayName(uint32_t seed, const FieldSettings& settings, int64_t bestMs);
    // Beside the records folder: <parent>/replays.
    std::string ReplaysFolder() const;

    // Changes the record under the lock: it is read again, handed to change
    // (empty, with fExisted false, when there is none) and written back.
    // False when it could not be written.
    template <typename Change> bool Update(uint32_t seed, const FieldSettings& settings, Change change)
    {
        return UpdateWith(seed, settings, &change, [](void* pcontext, FieldRecord* precord, bool fExisted) {
            (*static_cast<Change*>(pcontext))(precord, fExisted);
        });
    }

    // As Update, for a change that must not be lost (a race started, a par
    // found): when another copy holds the lock, a copy of the change is kept
    // and applied with the next offer or change and by OfferPending, in
    // order. *pafter (when given) is the record with the change, as written
    // or as it will be; *pfExisted whether there was one. True when written.
    typedef std::function<void(FieldRecord* precord, bool fExisted)> KeptChange;
    bool UpdateOrKeep(uint32_t seed, const FieldSettings& settings, const KeptChange& change,
                      FieldRecord* pafter = nullptr, bool* pfExisted = nullptr);

    // The fields with a record under these field settings, the one raced
    // most recently first. Only the folder is read (no record file), so a
    // long list comes at once and each record is loaded when it is shown.
    struct Listing {
        uint32_t seed;
        int64_t modifiedNs; // when its file was last written
    };
    std::vector<Listing> ListNewestFirst(const FieldSettings& settings) const;

    // A record of a field never raced (a par that earlier releases kept with
    // the records) moves to where such pars wait; true when it moved.
    bool SetAsideUnraced(uint32_t seed, const FieldSettings& settings) const;

    std::string PathFor(uint32_t seed, const FieldSettings& settings) const;
    // Where the par of a field never raced is kept (a par flown from the
    // shell), so that it lists no field: <folder>/pars, in the record's form.
    std::string UnracedPathFor(uint32_t seed, const FieldSettings& settings) const;
    const std::string& Folder() const { return m_folder; }

    // The record's file text and back; false (with the reason) for text that
    // is not a record of this field.
    static std::string ToText(uint32_t seed, const FieldSettings& settings, const FieldRecord& record);
    static bool FromText(const std::string& text, uint32_t seed, const FieldSettings& settings, FieldRecord* precord,
                         std::string* preason);

private:
    typedef void (*ChangeFunction)(void* pcontext, FieldRecord* precord, bool fExisted);
    bool UpdateWith(uint32_t seed, const FieldSettings& settings, void* pcontext, ChangeFunction change);
    enum class UpdateOutcome { kWritten, kLocked, kFailed };
    UpdateOutcome UpdateLocked(uint32_t seed, const FieldSettings& settings, void* pcontext, ChangeFunction change);
    // False when the lock stayed held by another copy; else *pfTaken says
    // whether the run is now the record on disk.
    bool OfferLocked(uint32_t seed, const FieldSettings& settings, const FieldRecord& run,
                     const std::string& bestReplayText, FieldRecord* pprevious, bool* pfHadPrevious, bool* pfTaken);
    bool LoadPath(const std::string& path, uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;
    bool LoadUnraced(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const;
    // Once the field is raced its record holds the par.
    void RemoveUnraced(uint32_t seed, const FieldSettings& settings) const;

    std::string m_folder;
};

// The longest par trusted: a par beyond it is flown again.
constexpr int64_t kMaxParMs = 3600000;

// Today's date on the local calendar as "YYYY-MM-DD".
std::string TodayText();
