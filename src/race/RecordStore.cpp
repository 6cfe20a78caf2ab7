// SPDX-License-Identifier: MIT
#include "race/RecordStore.h"

#include "sys/Log.h"
#include "sys/UserDirs.h"
#include "race/FieldCode.h"
#include "race/JsonNumbers.h"
#include "race/RaceRules.h"
#include "race/ReplayArchive.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsText.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Json = nlohmann::json;

namespace {

// Keeps each field's record as a JSON text file: best run, par, counts, best segments and fastest
// runs. Reading goes from a size-capped file through FromText, which checks each value before the
// caller's record is touched; writing renders the whole record with ToText and replaces the file.
// Offers and changes share one pattern: take the lock on the record's path, read the record again,
// alter it, write it back. When the lock times out, Offer and UpdateOrKeep put the work in a
// process-wide list that OfferPending retries before newer work. A par for a field never raced
// lives in the pars folder until a record that counts a race is written.
const char kFormat[] = "vortlane-record";
// FromText accepts exactly this number. Raising it makes LoadPath move existing files aside as
// unusable, so a new optional key is better added without touching it.
constexpr int kVersion = 1;
// Longer than any race anybody flies (about four months).
constexpr int64_t kMaxRaceMs = int64_t(1) << 33;

// Every key ToText writes has to stand here. One left out would still load, but each load would
// log the record as having unknown fields.
const char* const kaszKnownKeys[] = {"format",           "version", "field", "settings", "best_ms",  "date",
                                     "splits_ms",        "replay",  "ghost", "attempts", "finishes", "last_raced",
                                     "best_segments_ms", "par",     "rules", "runs"};

bool IsKnownKey(const std::string& key)
{
    for (const char* known : kaszKnownKeys)
        if (key == known)
            return true;
    return false;
}

// Trailing slashes go first, so "/data/records/" and "/data/records" both give "/data". A bare
// "records" gives ".", and "/records" gives "/". The loop stops at one character, which keeps the
// root itself from becoming empty.
std::string FolderAbove(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : folder.substr(0, slash);
}

// An offer or a change that found the record's lock held by another copy
// of the game: a change has no run.
struct PendingOffer {
    // The folder is kept by value because the store that queued the offer may be gone by the time
    // it is retried; OfferPending builds a new store from it.
    std::string folder;
    uint32_t seed;
    FieldSettings settings;
    FieldRecord run;
    std::string bestReplayText;
    // Doubles as the tag of the entry: when it holds a function the entry is a change and run is
    // unused, when it is empty the entry is a finished run.
    RecordStore::KeptChange change;
};

// One list for all stores of the process, held in memory only. What is still waiting when the
// process ends is lost, which is why OfferPending is also meant to run at exit.
std::vector<PendingOffer>& PendingOffers()
{
    static std::vector<PendingOffer> s_offers;
    return s_offers;
}

// Old recordings of the field's best runs, other than keep.
void RemoveOtherBestReplays(const std::string& replaysFolder, const std::string& prefix, const std::string& keep)
{
    // A folder that cannot be opened has nothing to clear, so the clean-up ends quietly; the
    // record is already written by then.
    DIR* pdir = ::opendir(replaysFolder.c_str());
    if (pdir == nullptr)
        return;
    // Names are gathered first and unlinked after the folder is closed, because removing entries
    // while readdir walks a folder leaves open which ones it still returns.
    std::vector<std::string> names;
    const std::string ending = ".vlreplay";
    while (const dirent* pentry = ::readdir(pdir)) {
        const std::string name = pentry->d_name;
        // Matches both the name without a time (prefix and ending alone) and those with one
        // (prefix, a dash, the time, ending). The dash keeps a longer fingerprint that merely
        // begins the same from matching, and the size test keeps the subtraction after it from
        // wrapping below zero.
        const bool fOfField = name == prefix + ending ||
                              (name.compare(0, prefix.size() + 1, prefix + "-") == 0 && name.size() > ending.size() &&
                               name.compare(name.size() - ending.size(), ending.size(), ending) == 0);
        if (fOfField && name != keep)
            names.push_back(name);
    }
    ::closedir(pdir);
    for (const std::string& name : names)
        ::unlink((replaysFolder + "/").append(name).c_str());
}

// A best run's files come before the recordings of other races: on a full
// disk the oldest of those make room, one at a time.
bool WriteBeforeOtherRaces(const std::string& folder, const std::string& path, const std::string& text,
                           const std::string& replaysFolder)
{
    const ReplayArchive archive(replaysFolder);
    // Each further turn needs one recording to have been removed, so the loop ends when the write
    // succeeds, when the error is not about space or quota, or when no recording is left to give
    // up.
    for (;;) {
        if (WriteFileAtomically(folder, path, text))
            return true;
        // Saved at once because the removal may change errno, and put back before returning
        // because the callers log strerror(errno) as the reason of the failed write.
        const int savedErrno = errno;
        if ((savedErrno != ENOSPC && savedErrno != EDQUOT) || !archive.RemoveOldestRaceReplay()) {
            errno = savedErrno;
            return false;
        }
    }
}

// Each point is [ms, x, y, z], the order GhostFromJson reads back; the two have to change
// together.
Json GhostToJson(const GhostPath& path)
{
    Json ghost = Json::array();
    for (const GhostPoint& point : path.Points())
        ghost.push_back(
            Json::array({point.ms, ShortestFloat(point.x), ShortestFloat(point.y), ShortestFloat(point.z)}));
    return ghost;
}

// Null when the path is usable (or absent), else why not.
const char* GhostFromJson(const Json& object, const char* key, GhostPath* ppath)
{
    const Json* pghost = JsonArray(object, key);
    if (!pghost)
        return nullptr;
    // Tested before the first point is converted, so an oversized list costs no further work.
    if (pghost->size() > GhostPath::kMaxPoints)
        return "with too many ghost points";
    for (const Json& point : *pghost) {
        if (!point.is_array() || point.size() != 4 || !point[0].is_number_integer() || !point[1].is_number() ||
            !point[2].is_number() || !point[3].is_number())
            return "with a ghost point that is not [ms, x, y, z]";
        const GhostPoint ghostPoint{point[0].get<int64_t>(), JsonFloat(point[1]), JsonFloat(point[2]),
                                    JsonFloat(point[3])};
        // Points before a bad one have already been appended when this fails. Both callers read
        // into a scratch object and drop it, so half a path never reaches a record.
        if (!ppath->Append(ghostPoint))
            return "with ghost points out of order or not numbers";
    }
    return nullptr;
}

// Eight rising times within 0..last, or false.
bool SplitsFromJson(const Json& object, const char* key, int64_t lastMs, int64_t* psplitsMs)
{
    const Json* psplits = JsonArray(object, key);
    if (!psplits || psplits->size() != size_t(kRaceGateCount))
        return false;
    int64_t last = 0;
    for (int i = 0; i < kRaceGateCount; ++i) {
        const Json& split = (*psplits)[size_t(i)];
        // Only a fall is refused, so equal neighbours pass. That is what lets a field without a
        // finish load: its best time is 0, lastMs is 0, and eight zeros are then the only splits
        // accepted. With lastMs 60000, a split of 60001 fails.
        if (!split.is_number_integer() || split.get<int64_t>() < last || split.get<int64_t>() > lastMs)
            return false;
        last = psplitsMs[i] = split.get<int64_t>();
    }
    return true;
}

// Also writes the best segments, which need not rise; their order is judged only by the reader.
Json SplitsToJson(const int64_t* psplitsMs)
{
    return Json(std::vector<int64_t>(psplitsMs, psplitsMs + kRaceGateCount));
}

// A par that cannot be right is dropped (so the pilot flies the field again),
// never trusted.
FieldPar ParFromJson(const Json& json, const std::string& path)
{
    FieldPar par;
    const auto it = json.find("par");
    if (it == json.end() || !it->is_object())
        return par;
    // A par marked as none wins over any time in the same object: the pilot is then not sent out
    // again, since IsWanted is false.
    if (it->contains("none") && (*it)["none"].is_boolean() && (*it)["none"].get<bool>()) {
        par.fNone = true;
        return par;
    }
    int64_t ms = 0;
    // Filled apart from par, so that a failure halfway through the splits or the path returns an
    // empty par, for which IsWanted is true, and not a mixture.
    FieldPar read;
    if (!JsonInteger(*it, "ms", 1, kMaxParMs, &ms) || !SplitsFromJson(*it, "splits_ms", ms, read.splitsMs) ||
        GhostFromJson(*it, "ghost", &read.ghost) != nullptr) {
        LogLine("Records: %s has a par that cannot be right; the pilot flies the field again", path.c_str());
        return par;
    }
    read.ms = ms;
    return read;
}

Json RunsToJson(const std::vector<FieldRun>& runs)
{
    Json json = Json::array();
    for (const FieldRun& run : runs)
        json.push_back(Json{{"ms", run.ms}, {"date", run.date}});
    return json;
}

// The kept runs as far as they can be right: a run that is not one is left
// out, and none beats the best run, whose splits and path the file holds.
// A record written before runs were kept has its best run alone; one with
// no finish has none.
std::vector<FieldRun> RunsFromJson(const Json& json, const FieldRecord& record)
{
    // A scratch record, used only for its AddRun: the list comes out sorted and capped at
    // kKeptRuns whatever the order or length in the file.
    FieldRecord read;
    if (!record.HasBest())
        return read.runs;
    if (const Json* pruns = JsonArray(json, "runs"))
        for (const Json& run : *pruns) {
            int64_t ms = 0;
            // Runs faster than the best are dropped. With a best of 60000 and stored runs of 61000
            // and 59000, only 61000 is kept here; the step below then puts the best in front,
            // giving 60000, 61000.
            if (!run.is_object() || !JsonInteger(run, "ms", 1, kMaxRaceMs, &ms) || ms < record.bestMs)
                continue;
            read.AddRun(ms, JsonString(run, "date").substr(0, 32));
        }
    if (read.runs.empty() || read.runs.front().ms != record.bestMs) {
        // The best run stands first, before a kept run of the same time.
        read.runs.insert(read.runs.begin(), FieldRun{record.bestMs, record.date});
        // The insertion above can make eleven out of a full list of ten; the slowest run leaves,
        // so the cap holds and the best run stays.
        if (read.runs.size() > size_t(FieldRecord::kKeptRuns))
            read.runs.pop_back();
    }
    return read.runs;
}

Json ParToJson(const FieldPar& par)
{
    Json json = Json::object();
    // The none form has no time, splits or path, and ParFromJson returns before looking for them.
    if (par.fNone) {
        json["none"] = true;
        return json;
    }
    json["ms"] = par.ms;
    json["splits_ms"] = SplitsToJson(par.splitsMs);
    json["ghost"] = GhostToJson(par.ghost);
    return json;
}

} // namespace

int64_t FieldRecord::BestPossibleMs() const
{
    int64_t sum = 0;
    for (int64_t segment : bestSegmentsMs) {
        // One missing segment makes the whole sum meaningless, so the answer is 0 for not known
        // and not a sum that is too small.
        if (segment <= 0)
            return 0;
        sum += segment;
    }
    return sum;
}

// Splits are race clock times, so each segment is the difference to the gate before, the first one
// from 0. Splits of 10000, 25000 and 33000 give segments of 10000, 15000 and 8000. Each gate keeps
// its own minimum, so the eight may come from different runs.
void FieldRecord::AddSegments(const int64_t* psplitsMs)
{
    int64_t before = 0;
    for (int i = 0; i < kRaceGateCount; ++i) {
        const int64_t segment = psplitsMs[i] - before;
        before = psplitsMs[i];
        // A segment of 0 or less is passed over, because 0 stands for not known; a stored 0 is
        // replaced by the first usable segment.
        if (segment > 0 && (bestSegmentsMs[i] <= 0 || segment < bestSegmentsMs[i]))
            bestSegmentsMs[i] = segment;
    }
}

void FieldRecord::AddRun(int64_t ms, const std::string& runDate)
{
    if (ms <= 0)
        return;
    // upper_bound finds the place after all runs of the same time, which puts the later run behind
    // the earlier one. In a full list, a run equal to the slowest lands at index 10 and is turned
    // away below.
    const auto it =
        std::upper_bound(runs.begin(), runs.end(), ms, [](int64_t t, const FieldRun& run) { return t < run.ms; });
    if (it - runs.begin() >= kKeptRuns)
        return;
    runs.insert(it, FieldRun{ms, runDate});
    if (runs.size() > size_t(kKeptRuns))
        runs.pop_back();
}

std::string TodayText()
{
    int year, month, day;
    LocalDate(&year, &month, &day);
    return IsoDateText(year, month, day);
}

RecordStore::RecordStore()
    : m_folder(UserDataDir() + "/records")
{}

RecordStore::RecordStore(const std::string& folder)
    : m_folder(folder)
{}

// ListNewestFirst takes this name apart again by its fixed code length and its tail, so a change
// to the layout has to be made in both.
std::string RecordStore::PathFor(uint32_t seed, const FieldSettings& settings) const
{
    return m_folder + "/" + FieldCodeFromSeed(seed) + "-" + FieldSettingsFingerprint(settings) + ".json";
}

std::string RecordStore::UnracedPathFor(uint32_t seed, const FieldSettings& settings) const
{
    return m_folder + "/pars/" + FieldCodeFromSeed(seed) + "-" + FieldSettingsFingerprint(settings) + ".json";
}

std::string RecordStore::ReplaysFolder() const { return FolderAbove(m_folder) + "/replays"; }

// Everything before the last dash is the prefix that OfferLocked hands to RemoveOtherBestReplays.
// A best of 62345 ends in "-62345.vlreplay", so a faster run gets a new file and does not
// overwrite the recording the old record still names.
std::string RecordStore::BestReplayName(uint32_t seed, const FieldSettings& settings, int64_t bestMs)
{
    return "best-" + FieldCodeFromSeed(seed) + "-" + FieldSettingsFingerprint(settings) + "-" + std::to_string(bestMs) +
           ".vlreplay";
}

void RecordStore::RemoveStaleTempFiles(const std::string& folder)
{
    ::RemoveStaleTempFiles(folder, ".json");
    // Lock files are looked for in the records folder alone, since writes into pars are made under
    // the lock of the record's own path.
    RemoveStaleLockFiles(folder, ".json");
    ::RemoveStaleTempFiles(folder + "/pars", ".json");
    ::RemoveStaleTempFiles(FolderAbove(folder) + "/replays", ".vlreplay");
}

std::string RecordStore::ToText(uint32_t seed, const FieldSettings& settings, const FieldRecord& record)
{
    Json json = Json::object();
    json["format"] = kFormat;
    json["version"] = kVersion;
    json["rules"] = kRaceRulesVersion;
    json["field"] = FieldCodeFromSeed(seed);
    json["settings"] = FieldSettingsToJson(settings);
    json["best_ms"] = record.bestMs;
    json["date"] = record.date;
    json["splits_ms"] = SplitsToJson(record.splitsMs);
    json["replay"] = record.replayFile;
    json["ghost"] = GhostToJson(record.ghost);
    json["attempts"] = record.attempts;
    json["finishes"] = record.finishes;
    json["last_raced"] = record.lastRaced;
    json["best_segments_ms"] = SplitsToJson(record.bestSegmentsMs);
    // A par that is neither known nor none leaves no key at all, which reads back as one still to
    // be flown.
    if (record.par.fNone || record.par.IsKnown())
        json["par"] = ParToJson(record.par);
    json["runs"] = RunsToJson(record.runs);
    // The replace handler puts a replacement character where a string is not valid UTF-8; the
    // default would throw and the record would not be written. An indent of -1 keeps everything on
    // one line.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool RecordStore::FromText(const std::string& text, uint32_t seed, const FieldSettings& settings, FieldRecord* precord,
                           std::string* preason)
{
    // A reason goes with every false. The reason may also be set when true is returned, as a
    // remark for the log about unknown fields, so callers have to go by the result.
    auto fail = [preason](const char* reason) {
        *preason = reason;
        return false;
    };
    if (text.size() > kMaxFileBytes)
        return fail("larger than any record");
    // Stands before the parse because the nesting of the text is what is to be limited; the size
    // is checked earlier still.
    if (NestsDeeperThan(text.data(), text.size(), kMaxDepth))
        return fail("too deeply nested");
    // With exceptions turned off, bad text comes back as a discarded value, which the next line
    // tests.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return fail("not JSON");
    if (JsonString(json, "format") != kFormat)
        return fail("not a record");
    int64_t version = 0;
    if (!JsonInteger(json, "version", 0, 1000000, &version) || version != kVersion)
        return fail("a record of another version");
    // A record of other rules timed another field or another flight.
    int64_t rules = kRaceRulesUnnamed;
    // A missing key is allowed and judged as kRaceRulesUnnamed; a key that is present but unusable
    // is refused.
    if (json.contains("rules") && !JsonInteger(json, "rules", 1, 1000000, &rules))
        return fail("a record without a usable rules version");
    if (rules != kRaceRulesVersion)
        return fail(rules < kRaceRulesVersion ? "a record of older race rules" : "a record of newer race rules");
    if (JsonString(json, "field") != FieldCodeFromSeed(seed))
        return fail("a record of another field");
    FieldSettings stored;
    if (!FieldSettingsFromJson(json, "settings", &stored) || stored != settings)
        return fail("a record of other field settings");

    // All values are collected here and moved to *precord only at the end. Load relies on this:
    // after a failed first file it reads the second into the same record.
    FieldRecord record;
    // A best time of 0 is a field raced but never finished.
    if (!JsonInteger(json, "best_ms", 0, kMaxRaceMs, &record.bestMs))
        return fail("without a usable best time");
    record.date = JsonString(json, "date").substr(0, 32);
    if (!JsonArray(json, "splits_ms") || JsonArray(json, "splits_ms")->size() != size_t(kRaceGateCount))
        return fail("without eight splits");
    if (!SplitsFromJson(json, "splits_ms", record.bestMs, record.splitsMs))
        return fail("with splits out of order");
    record.replayFile = JsonString(json, "replay");
    // The name is later joined to the replays folder, so one with a path in it must not get
    // through.
    if (!record.replayFile.empty() && !IsSafeFileName(record.replayFile))
        return fail("with a replay name that is not a plain file name");
    if (const char* why = GhostFromJson(json, "ghost", &record.ghost))
        return fail(why);
    int64_t count = 0;
    if (JsonInteger(json, "attempts", 0, INT32_MAX, &count))
        record.attempts = int(count);
    if (JsonInteger(json, "finishes", 0, INT32_MAX, &count))
        record.finishes = int(count);
    // Older records knew only finished fields.
    if (record.HasBest())
        record.finishes = std::max(record.finishes, 1);
    record.attempts = std::max(record.attempts, record.finishes);
    record.lastRaced = JsonString(json, "last_raced").substr(0, 32);
    if (record.lastRaced.empty())
        record.lastRaced = record.date;
    // Segments need not rise; an unusable one is just not known.
    const Json* psegments = JsonArray(json, "best_segments_ms");
    if (psegments && psegments->size() == size_t(kRaceGateCount))
        for (int i = 0; i < kRaceGateCount; ++i) {
            const Json& segment = (*psegments)[size_t(i)];
            record.bestSegmentsMs[i] =
                segment.is_number_integer() && segment.get<int64_t>() > 0 && segment.get<int64_t>() <= kMaxRaceMs
                    ? segment.get<int64_t>()
                    : 0;
        }
    // A sum of 0 means at least one segment is not known. The best run's own splits then fill the
    // gaps; segments already faster than that run stay, because AddSegments only lowers them.
    if (record.HasBest() && record.BestPossibleMs() == 0)
        record.AddSegments(record.splitsMs);
    record.par = ParFromJson(json, FieldCodeForDisplay(seed));
    // Needs bestMs and date in place, since the best run is put into the list from them.
    record.runs = RunsFromJson(json, record);
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsKnownKey(it.key())) {
            *preason = "unknown fields, ignored";
            break;
        }
    *precord = std::move(record);
    return true;
}

// Leaves *precord as it was when it returns false. Content that cannot be used is moved aside, so
// a later load finds the file missing and does not log it again; a file that merely could not be
// read stays where it is.
bool RecordStore::LoadPath(const std::string& path, uint32_t seed, const FieldSettings& settings,
                           FieldRecord* precord) const
{
    std::string text;
    std::string why;
    switch (ReadCappedFile(path, kMaxFileBytes, &text, &why)) {
    case kFileRead:
        break;
    case kFileMissing:
        return false;
    case kFileTooLarge:
        why = "larger than any record";
        [[fallthrough]];
    case kFileRefused:
        if (MoveToSalvage(path))
            LogLine("Records: %s is %s; moved it to %s", path.c_str(), why.c_str(), SalvageCopyName(path, 0).c_str());
        else
            LogLine("Records: %s is %s; ignoring it", path.c_str(), why.c_str());
        return false;
    case kFileUnreadable:
        LogLine("Records: cannot read %s (%s); ignoring it", path.c_str(), std::strerror(errno));
        return false;
    }
    std::string reason;
    if (!FromText(text, seed, settings, precord, &reason)) {
        if (MoveToSalvage(path))
            LogLine("Records: %s is %s; moved it to %s", path.c_str(), reason.c_str(),
                    SalvageCopyName(path, 0).c_str());
        else
            LogLine("Records: %s is %s; ignoring it", path.c_str(), reason.c_str());
        return false;
    }
    if (!reason.empty())
        LogLine("Records: %s has %s", path.c_str(), reason.c_str());
    return true;
}

// The raced record comes first; the pars folder is asked only when that one is missing or
// unusable.
bool RecordStore::Load(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const
{
    return LoadPath(PathFor(seed, settings), seed, settings, precord) || LoadUnraced(seed, settings, precord);
}

bool RecordStore::LoadUnraced(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const
{
    const std::string path = UnracedPathFor(seed, settings);
    // Most fields never had a par flown from the shell.
    if (::access(path.c_str(), F_OK) != 0)
        return false;
    return LoadPath(path, seed, settings, precord);
}

bool RecordStore::SetAsideUnraced(uint32_t seed, const FieldSettings& settings) const
{
    const std::string path = PathFor(seed, settings);
    FileLock lock(path);
    if (lock.TimedOut())
        return false;
    FieldRecord record;
    // Read again under the lock, because another copy may have started a race on the field since
    // the caller looked. The pars folder is made only once the record is known to be unraced.
    if (!LoadPath(path, seed, settings, &record) || record.WasRaced() || !MakeFolders(m_folder + "/pars"))
        return false;
    // One step, so the par is never in both places nor lost between them.
    return std::rename(path.c_str(), UnracedPathFor(seed, settings).c_str()) == 0;
}

void RecordStore::RemoveUnraced(uint32_t seed, const FieldSettings& settings) const
{
    ::unlink(UnracedPathFor(seed, settings).c_str());
}

bool RecordStore::Offer(uint32_t seed, const FieldSettings& settings, const FieldRecord& run, FieldRecord* pprevious,
                        bool* pfHadPrevious, const std::string& bestReplayText)
{
    if (pfHadPrevious)
        *pfHadPrevious = false;
    // Older offers first, so the files end as they would have without the wait.
    OfferPending();
    bool fTaken = false;
    // False means only that the lock timed out. Other failures come back as true with fTaken
    // false, so they are logged and not queued for another try.
    if (OfferLocked(seed, settings, run, bestReplayText, pprevious, pfHadPrevious, &fTaken))
        return fTaken;
    LogLine("Records: another copy of the game holds %s.lock; this run is kept and offered again later",
            PathFor(seed, settings).c_str());
    PendingOffers().push_back(PendingOffer{m_folder, seed, settings, run, bestReplayText, nullptr});
    return true;
}

bool RecordStore::UpdateOrKeep(uint32_t seed, const FieldSettings& settings, const KeptChange& change,
                               FieldRecord* pafter, bool* pfExisted)
{
    OfferPending();
    FieldRecord after;
    bool fExisted = false;
    // Runs inside the lock and copies the changed record out, so the caller gets exactly the
    // text's source without reading the file again.
    auto apply = [&](FieldRecord* precord, bool fFound) {
        change(precord, fFound);
        after = *precord;
        fExisted = fFound;
    };
    bool fWritten = false;
    const UpdateOutcome outcome =
        UpdateLocked(seed, settings, &apply, [](void* pcontext, FieldRecord* precord, bool fFound) {
            (*static_cast<decltype(apply)*>(pcontext))(precord, fFound);
        });
    if (outcome == UpdateOutcome::kWritten) {
        fWritten = true;
    } else {
        // Shown as it will be once written: the record as it stands, changed.
        after = FieldRecord();
        fExisted = Load(seed, settings, &after);
        change(&after, fExisted);
        if (outcome == UpdateOutcome::kLocked) {
            LogLine("Records: another copy of the game holds %s.lock; this is kept and written later",
                    PathFor(seed, settings).c_str());
            PendingOffers().push_back(PendingOffer{m_folder, seed, settings, FieldRecord(), std::string(), change});
        }
    }
    if (pafter)
        *pafter = std::move(after);
    if (pfExisted)
        *pfExisted = fExisted;
    return fWritten;
}

void RecordStore::OfferPending()
{
    std::vector<PendingOffer> offers;
    // Taking the whole list out first lets entries that are still locked go back into an empty one
    // in their old order, without growing the vector being walked.
    offers.swap(PendingOffers());
    for (PendingOffer& offer : offers) {
        RecordStore store(offer.folder);
        bool fTaken = false;
        // An entry leaves the list as soon as the lock was obtained, even if the write then
        // failed; only a held lock brings it back.
        const bool fDone = offer.change
                               ? store.UpdateLocked(offer.seed, offer.settings, &offer.change,
                                                    [](void* pcontext, FieldRecord* precord, bool fExisted) {
                                                        (*static_cast<KeptChange*>(pcontext))(precord, fExisted);
                                                    }) != UpdateOutcome::kLocked
                               : store.OfferLocked(offer.seed, offer.settings, offer.run, offer.bestReplayText, nullptr,
                                                   nullptr, &fTaken);
        if (!fDone)
            PendingOffers().push_back(std::move(offer));
    }
}

bool RecordStore::HasPendingOffers() { return !PendingOffers().empty(); }

bool RecordStore::OfferLocked(uint32_t seed, const FieldSettings& settings, const FieldRecord& run,
                              const std::string& bestReplayText, FieldRecord* pprevious, bool* pfHadPrevious,
                              bool* pfTaken)
{
    *pfTaken = false;
    if (!MakeFolders(m_folder)) {
        LogLine("Records: cannot make %s (%s); this run's time is not kept", m_folder.c_str(), std::strerror(errno));
        return true;
    }
    // The read and the writes happen under one lock so that a copy of the
    // game finishing at the same moment cannot slip its record in between.
    const std::string path = PathFor(seed, settings);
    FileLock lock(path);
    if (lock.TimedOut())
        return false;
    FieldRecord previous;
    // previous is filled even when this is false: a field raced but never finished, or one with
    // only a par, still hands its attempts and par on to the new record.
    const bool fHadPrevious =
        (LoadPath(path, seed, settings, &previous) || LoadUnraced(seed, settings, &previous)) && previous.HasBest();
    if (pfHadPrevious)
        *pfHadPrevious = fHadPrevious;
    if (pprevious && fHadPrevious)
        *pprevious = previous;
    // Every finish counts, with its stretches between the gates, and the
    // par and the races started stay, whether or not the run is the best.
    FieldRecord counted = previous;
    // With 3 attempts and 3 finishes on file, this run makes 4 finishes and attempts rise to 4;
    // with 5 attempts they stay at 5.
    ++counted.finishes;
    counted.attempts = std::max(counted.attempts, counted.finishes);
    counted.lastRaced = run.date;
    counted.AddSegments(run.splitsMs);
    counted.AddRun(run.bestMs, run.date);
    // A tie leaves the older best standing. At 62000 against 62000 only the counts, segments and
    // run list are written, and the caller hears that the run was not taken.
    if (fHadPrevious && previous.bestMs <= run.bestMs) {
        if (!WriteFileAtomically(m_folder, path, ToText(seed, settings, counted)))
            LogLine("Records: could not save %s (%s); the old record stays", path.c_str(), std::strerror(errno));
        return true;
    }
    // Starts from counted, so the par, counts, segments and run list carry over and only what
    // belongs to the best run itself is replaced.
    FieldRecord best = counted;
    best.bestMs = run.bestMs;
    best.date = run.date;
    for (int i = 0; i < kRaceGateCount; ++i)
        best.splitsMs[i] = run.splitsMs[i];
    best.replayFile = run.replayFile;
    best.ghost = run.ghost;
    const std::string text = ToText(seed, settings, best);
    // Checked before the recording is written, so a record that could not be read back leaves no
    // new files behind.
    if (text.size() > kMaxFileBytes) {
        LogLine("Records: the record of %s would be larger than any record; the old record stays", path.c_str());
        return true;
    }
    // The recording first: a crash between the two leaves the old record
    // naming its own, older recording.
    FieldRecord written = best;
    const std::string replaysFolder = ReplaysFolder();
    if (!bestReplayText.empty() && !run.replayFile.empty() &&
        !WriteBeforeOtherRaces(replaysFolder, replaysFolder + "/" + run.replayFile, bestReplayText, replaysFolder)) {
        LogLine("Replays: could not save %s/%s (%s)", replaysFolder.c_str(), run.replayFile.c_str(),
                std::strerror(errno));
        // The time matters more than its recording: the record is still written, naming no replay.
        written.replayFile.clear();
    }
    // The text rendered above is used again unless the replay name was cleared, in which case it
    // has to be rendered anew.
    if (!WriteBeforeOtherRaces(m_folder, path,
                               written.replayFile == run.replayFile ? text : ToText(seed, settings, written),
                               replaysFolder)) {
        LogLine("Records: could not save %s (%s); the old record stays", path.c_str(), std::strerror(errno));
        return true;
    }
    *pfTaken = true;
    // Removed only now that the record with the par is on disk; before a failed write it would
    // have cost the par.
    RemoveUnraced(seed, settings);
    // Without a new recording the older ones are left alone. With one, the others go last, after
    // no record on disk names them any more.
    if (!written.replayFile.empty()) {
        const std::string field = "best-" + FieldCodeFromSeed(seed) + "-" + FieldSettingsFingerprint(settings);
        RemoveOtherBestReplays(replaysFolder, field, written.replayFile);
    }
    return true;
}

// Unlike UpdateOrKeep, a held lock drops the change here and only logs it.
bool RecordStore::UpdateWith(uint32_t seed, const FieldSettings& settings, void* pcontext, ChangeFunction change)
{
    const UpdateOutcome outcome = UpdateLocked(seed, settings, pcontext, change);
    if (outcome == UpdateOutcome::kLocked)
        LogLine("Records: another copy of the game holds %s.lock; this is not kept", PathFor(seed, settings).c_str());
    return outcome == UpdateOutcome::kWritten;
}

RecordStore::UpdateOutcome RecordStore::UpdateLocked(uint32_t seed, const FieldSettings& settings, void* pcontext,
                                                     ChangeFunction change)
{
    if (!MakeFolders(m_folder)) {
        LogLine("Records: cannot make %s (%s); this is not kept", m_folder.c_str(), std::strerror(errno));
        return UpdateOutcome::kFailed;
    }
    // The read and the write happen under one lock so that a copy of the
    // game (or the par pilot) writing at the same moment cannot slip its
    // change in between.
    const std::string path = PathFor(seed, settings);
    FileLock lock(path);
    if (lock.TimedOut())
        return UpdateOutcome::kLocked;
    FieldRecord record;
    // The two flags differ for a par in the pars folder: it existed, but was not recorded.
    const bool fRecorded = LoadPath(path, seed, settings, &record);
    const bool fExisted = fRecorded || LoadUnraced(seed, settings, &record);
    change(pcontext, &record, fExisted);
    // A field never raced keeps its par apart, so that it lists no field.
    const bool fUnraced = !fRecorded && !record.WasRaced();
    const std::string folder = fUnraced ? m_folder + "/pars" : m_folder;
    const std::string target = fUnraced ? UnracedPathFor(seed, settings) : path;
    if (!MakeFolders(folder) || !WriteFileAtomically(folder, target, ToText(seed, settings, record))) {
        LogLine("Records: could not save %s (%s); the old record stays", target.c_str(), std::strerror(errno));
        return UpdateOutcome::kFailed;
    }
    if (!fUnraced)
        RemoveUnraced(seed, settings);
    return UpdateOutcome::kWritten;
}

std::vector<RecordStore::Listing> RecordStore::ListNewestFirst(const FieldSettings& settings) const
{
    std::vector<Listing> listings;
    DIR* pdir = ::opendir(m_folder.c_str());
    if (pdir == nullptr)
        return listings;
    // "CODE8CHR-fingerprint.json" for these settings, nothing else.
    const std::string tail = "-" + FieldSettingsFingerprint(settings) + ".json";
    const int dirFd = ::dirfd(pdir);
    while (const dirent* pentry = ::readdir(pdir)) {
        const std::string name = pentry->d_name;
        // The exact length and the tail keep out lock files, temporary files and records of other
        // settings, and make the substr below cut a whole code.
        if (name.size() != size_t(kFieldCodeLength) + tail.size() ||
            name.compare(size_t(kFieldCodeLength), tail.size(), tail) != 0)
            continue;
        uint32_t seed = 0;
        if (!SeedFromFieldCode(name.substr(0, size_t(kFieldCodeLength)), &seed))
            continue;
        // Looked up relative to the open folder, so no path has to be built; the descriptor
        // belongs to pdir and ends with closedir.
        struct stat info = {};
        if (::fstatat(dirFd, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        listings.push_back({seed, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec});
    }
    ::closedir(pdir);
    std::sort(listings.begin(), listings.end(), [](const Listing& a, const Listing& b) {
        // Files written at the same nanosecond are ordered by seed, so the list does not depend on
        // the order the folder returns.
        return a.modifiedNs != b.modifiedNs ? a.modifiedNs > b.modifiedNs : a.seed < b.seed;
    });
    return listings;
}
