// SPDX-License-Identifier: MIT
#include "race/RecordStore.h"

#include "platform/Log.h"
#include "platform/UserDirs.h"
#include "race/FieldCode.h"
#include "race/JsonNumbers.h"
#include "race/RaceRules.h"
#include "settings/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

using Json = nlohmann::json;

namespace {

const char kFormat[] = "vortlane-record";
constexpr int kVersion = 1;
// Longer than any race anybody flies (about four months).
constexpr int64_t kMaxRaceMs = int64_t(1) << 33;

const char* const kaszKnownKeys[] = {"format", "version",   "field",  "settings", "best_ms",
                                     "date",   "splits_ms", "replay", "ghost",    "rules"};

bool IsKnownKey(const std::string& key)
{
    for (const char* known : kaszKnownKeys)
        if (key == known)
            return true;
    return false;
}

} // namespace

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

std::string RecordStore::PathFor(uint32_t seed, const FieldSettings& settings) const
{
    return m_folder + "/" + FieldCodeFromSeed(seed) + "-" + FieldSettingsFingerprint(settings) + ".json";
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
    json["splits_ms"] = Json(std::vector<int64_t>(record.splitsMs, record.splitsMs + kRaceGateCount));
    json["replay"] = record.replayFile;
    Json ghost = Json::array();
    for (const GhostPoint& point : record.ghost.Points())
        ghost.push_back(
            Json::array({point.ms, ShortestFloat(point.x), ShortestFloat(point.y), ShortestFloat(point.z)}));
    json["ghost"] = std::move(ghost);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool RecordStore::FromText(const std::string& text, uint32_t seed, const FieldSettings& settings, FieldRecord* precord,
                           std::string* preason)
{
    const Json json = Json::parse(text, nullptr, false);
    auto fail = [preason](const char* reason) {
        *preason = reason;
        return false;
    };
    if (json.is_discarded() || !json.is_object())
        return fail("not JSON");
    if (JsonString(json, "format") != kFormat)
        return fail("not a record");
    int64_t version = 0;
    if (!JsonInteger(json, "version", 0, 1000000, &version) || version != kVersion)
        return fail("a record of another version");
    // A record of other rules timed another field or another flight.
    int64_t rules = kRaceRulesUnnamed;
    if (json.contains("rules") && !JsonInteger(json, "rules", 1, 1000000, &rules))
        return fail("a record without a usable rules version");
    if (rules != kRaceRulesVersion)
        return fail(rules < kRaceRulesVersion ? "a record of older race rules" : "a record of newer race rules");
    if (JsonString(json, "field") != FieldCodeFromSeed(seed))
        return fail("a record of another field");
    FieldSettings stored;
    if (!FieldSettingsFromJson(json, "settings", &stored) || stored != settings)
        return fail("a record of other field settings");

    FieldRecord record;
    if (!JsonInteger(json, "best_ms", 1, kMaxRaceMs, &record.bestMs))
        return fail("without a usable best time");
    record.date = JsonString(json, "date").substr(0, 32);
    const Json* psplits = JsonArray(json, "splits_ms");
    if (!psplits || psplits->size() != size_t(kRaceGateCount))
        return fail("without eight splits");
    int64_t last = 0;
    for (int i = 0; i < kRaceGateCount; ++i) {
        const Json& split = (*psplits)[size_t(i)];
        if (!split.is_number_integer() || split.get<int64_t>() < last || split.get<int64_t>() > record.bestMs)
            return fail("with splits out of order");
        last = record.splitsMs[i] = split.get<int64_t>();
    }
    record.replayFile = JsonString(json, "replay");
    if (!record.replayFile.empty() && !IsSafeFileName(record.replayFile))
        return fail("with a replay name that is not a plain file name");
    if (const Json* pghost = JsonArray(json, "ghost")) {
        if (pghost->size() > GhostPath::kMaxPoints)
            return fail("with too many ghost points");
        for (const Json& point : *pghost) {
            if (!point.is_array() || point.size() != 4 || !point[0].is_number_integer() || !point[1].is_number() ||
                !point[2].is_number() || !point[3].is_number())
                return fail("with a ghost point that is not [ms, x, y, z]");
            const GhostPoint ghostPoint{point[0].get<int64_t>(), JsonFloat(point[1]), JsonFloat(point[2]),
                                        JsonFloat(point[3])};
            if (!record.ghost.Append(ghostPoint))
                return fail("with ghost points out of order or not numbers");
        }
    }
    for (auto it = json.begin(); it != json.end(); ++it)
        if (!IsKnownKey(it.key())) {
            *preason = "unknown fields, ignored";
            break;
        }
    *precord = std::move(record);
    return true;
}

bool RecordStore::LoadPath(const std::string& path, uint32_t seed, const FieldSettings& settings,
                           FieldRecord* precord) const
{
    std::string text;
    std::string why;
    FileStamp stamp;
    switch (ReadSettingsFile(path, kMaxFileBytes, &text, &why, &stamp)) {
    case kSettingsFileRead:
        break;
    case kSettingsFileMissing:
        return false;
    case kSettingsFileRefused:
        if (why.find("too large") != std::string::npos)
            why = "larger than any record";
        if (MoveToSalvage(path))
            LogLine("Records: %s is %s; moved it to %s", path.c_str(), why.c_str(), SalvageCopyName(path, 0).c_str());
        else
            LogLine("Records: %s is %s; ignoring it", path.c_str(), why.c_str());
        return false;
    case kSettingsFileUnreadable:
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

bool RecordStore::Load(uint32_t seed, const FieldSettings& settings, FieldRecord* precord) const
{
    return LoadPath(PathFor(seed, settings), seed, settings, precord);
}

bool RecordStore::Offer(uint32_t seed, const FieldSettings& settings, const FieldRecord& run, FieldRecord* pprevious,
                        bool* pfHadPrevious)
{
    if (!MakeFolders(m_folder)) {
        LogLine("Records: cannot make %s (%s); this run's time is not kept", m_folder.c_str(), std::strerror(errno));
        return false;
    }
    // The read and the write happen under one lock so that a copy of the
    // game finishing at the same moment cannot slip its record in between.
    const std::string path = PathFor(seed, settings);
    SettingsFileLock lock(path);
    FieldRecord previous;
    const bool fHadPrevious = LoadPath(path, seed, settings, &previous);
    if (pfHadPrevious)
        *pfHadPrevious = fHadPrevious;
    if (pprevious && fHadPrevious)
        *pprevious = previous;
    if (fHadPrevious && previous.bestMs <= run.bestMs)
        return false;
    if (!ReplaceSettingsFile(m_folder, path, ToText(seed, settings, run))) {
        LogLine("Records: could not save %s (%s); the old record stays", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}
