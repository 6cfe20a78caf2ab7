// SPDX-License-Identifier: MIT
#include "online/BoardStandingsCache.h"

#include "race/FieldCode.h"
#include "sys/DurableFile.h"
#include "sys/UserDirs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

using nlohmann::json;

namespace {

// Turns standings into JSON text and back, tied to one board. Save goes through ToText, which
// orders and trims; Load goes through FromText, which checks the format tag and the board first
// and then each standing by itself, so a bad one costs only itself. Fields that are missing or of
// the wrong type get fallback values instead of raising an error, and the range checks then decide
// whether the standing stays.
const char kFormat[] = "vortlane-board-standings 1";
const char kDailyPrefix[] = "daily ";

int64_t IntegerOr(const json& object, const char* key, int64_t fallback)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

std::string TextOf(const json& object, const char* key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Compares calendar dates, not elapsed time: 86399 and 86400 are one second apart but fall on 1
// and 2 January 1970, so they differ.
bool SameUtcDay(int64_t aUnix, int64_t bUnix)
{
    int ay, am, ad, by, bm, bd;
    UtcDateOf(aUnix, &ay, &am, &ad);
    UtcDateOf(bUnix, &by, &bm, &bd);
    return ay == by && am == bm && ad == bd;
}

} // namespace

BoardStandingsCache::BoardStandingsCache()
    : m_path(UserCacheDir() + "/board-standings.json")
{}

BoardStandingsCache::BoardStandingsCache(const std::string& path)
    : m_path(path)
{}

// The list is taken by value because it is sorted and cut here. The newest must come first before
// the cut, or resize would drop recent entries; equal times keep the caller's order.
std::string BoardStandingsCache::ToText(const std::string& board, std::vector<KeptStanding> standings)
{
    std::stable_sort(standings.begin(), standings.end(),
                     [](const KeptStanding& a, const KeptStanding& b) { return a.fetchedUnix > b.fetchedUnix; });
    if (standings.size() > kMaxKept)
        standings.resize(kMaxKept);
    json list = json::array();
    for (const KeptStanding& kept : standings) {
        json rows = json::array();
        // FromText refuses a standing with more than kMaxRows rows, so a longer list is cut here;
        // otherwise the whole standing would be lost at the next load.
        for (size_t i = 0; i < kept.rows.size() && i < kMaxRows; ++i) {
            const BoardRow& row = kept.rows[i];
            rows.push_back({{"rank", row.rank},
                            {"name", row.name},
                            {"time_ms", row.ms},
                            {"run", row.run},
                            {"replay", row.fReplay}});
        }
        list.push_back({{"key", kept.key},
                        {"best_name", kept.bestName},
                        {"best_ms", kept.bestMs},
                        {"rank", kept.rank},
                        {"runs", kept.cRuns},
                        {"rows", rows},
                        {"fetched", kept.fetchedUnix}});
    }
    const json file = {{"format", kFormat}, {"board", board}, {"standings", list}};
    // Names come from the board: anything not UTF-8 is replaced, never a reason to fail.
    return file.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::vector<KeptStanding> BoardStandingsCache::FromText(const std::string& text, const std::string& board,
                                                        int64_t nowUnix)
{
    std::vector<KeptStanding> standings;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the check below returns an empty list.
    const json file = json::parse(text, nullptr, false);
    if (!file.is_object() || TextOf(file, "format") != kFormat || TextOf(file, "board") != board)
        return standings;
    const auto list = file.find("standings");
    if (list == file.end() || !list->is_array())
        return standings;
    for (const json& entry : *list) {
        if (standings.size() >= kMaxKept)
            break;
        if (!entry.is_object())
            continue;
        KeptStanding kept;
        kept.key = TextOf(entry, "key");
        kept.bestName = TextOf(entry, "best_name");
        // The fallback is -1 because 0 is a valid rank (no run there) and a valid count; only a
        // negative number can mark a missing field.
        kept.bestMs = IntegerOr(entry, "best_ms", -1);
        // Clamped while still 64-bit, so the cast to int cannot change the value: 5000000000
        // becomes 1000000000, while -7 becomes -1 and is refused below.
        kept.rank = int(std::clamp<int64_t>(IntegerOr(entry, "rank", -1), -1, 1000000000));
        kept.cRuns = int(std::clamp<int64_t>(IntegerOr(entry, "runs", -1), -1, 1000000000));
        kept.fetchedUnix = IntegerOr(entry, "fetched", 0);
        // Nothing from the future, and a daily board only on its own day.
        const bool fDaily = kept.key.compare(0, sizeof kDailyPrefix - 1, kDailyPrefix) == 0;
        // The 60 seconds leave slack for a clock that has moved back a little: with nowUnix at
        // 1000, a fetch time of 1060 is kept and 1061 is dropped.
        if (kept.key.empty() || kept.bestMs < 0 || kept.rank < 0 || kept.cRuns < 0 || kept.fetchedUnix <= 0 ||
            kept.fetchedUnix > nowUnix + 60 || (fDaily && !SameUtcDay(kept.fetchedUnix, nowUnix)))
            continue;
        const auto rows = entry.find("rows");
        bool fRowsUsable = rows != entry.end() && rows->is_array() && rows->size() <= kMaxRows;
        for (size_t i = 0; fRowsUsable && i < rows->size(); ++i) {
            const json& item = (*rows)[i];
            if (!item.is_object()) {
                fRowsUsable = false;
                break;
            }
            BoardRow row;
            row.rank = int(std::clamp<int64_t>(IntegerOr(item, "rank", 0), 0, 1000000000));
            row.name = TextOf(item, "name");
            row.ms = IntegerOr(item, "time_ms", 0);
            row.run = IntegerOr(item, "run", 0);
            const auto replay = item.find("replay");
            row.fReplay = replay != item.end() && replay->is_boolean() && replay->get<bool>();
            // One bad row ends the loop and drops the whole standing, so a list is never kept with
            // a gap. A rank of 0 is refused here, though the standing itself may have it.
            fRowsUsable = row.rank > 0 && row.ms > 0 && !row.name.empty();
            kept.rows.push_back(std::move(row));
        }
        if (fRowsUsable)
            standings.push_back(std::move(kept));
    }
    return standings;
}

std::vector<KeptStanding> BoardStandingsCache::Load(const std::string& board, int64_t nowUnix) const
{
    std::string text, why;
    if (m_path.empty() || ReadCappedFile(m_path, kMaxFileBytes, &text, &why) != kFileRead)
        return std::vector<KeptStanding>();
    return FromText(text, board, nowUnix);
}

bool BoardStandingsCache::Save(const std::string& board, std::vector<KeptStanding> standings) const
{
    if (m_path.empty())
        return false;
    const std::string text = ToText(board, std::move(standings));
    // Text over the cap that Load reads with is not written, and the earlier file stays as it was.
    return text.size() <= kMaxFileBytes && WriteFileAtomically(FolderOfPath(m_path), m_path, text);
}
