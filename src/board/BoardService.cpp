// SPDX-License-Identifier: MIT
#include "board/BoardService.h"

#include "board/BoardNames.h"
#include "board/BoardPages.h"
#include "board/BoardTokens.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/Medals.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

using nlohmann::json;

// Board reads without ?top= get this many rows, and the daily board on the home page does too.
constexpr int kTopDefault = 20;
// The largest ?top= that BoardQuery lets through, and the number of rows FieldPage asks for. The
// message of the bad_top error spells the number out, so the two have to change together.
constexpr int kTopMax = 100;
// Passed to the store with the ?around= key by the two JSON boards; the HTML pages pass an empty
// key and 0.
constexpr int kAroundRows = 1;
constexpr int kHomeRecords = 10;
// An answer younger than this is served from the cache without touching the store.
constexpr int64_t kCacheMs = 1000;
constexpr int64_t kCacheStaleMs = 5000; // the longest an old answer stands in while a new one is made
// Reaching this count empties the whole cache in ToCache. Queries are part of the key, so clients
// could otherwise grow the map without end.
constexpr size_t kCacheEntriesMax = 4096;

const char* const kJsonType = "application/json; charset=utf-8";
const char* const kHtmlType = "text/html; charset=utf-8";
const char* const kReplayType = "application/x-vortlane-replay";

// Compact JSON plus a final newline. With the replace handler, bytes that are not valid UTF-8 come
// out as U+FFFD; the default handler would throw, and Handle would turn the whole answer into a
// 500.
std::string JsonText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

BoardResponse JsonResponse(int status, const json& value)
{
    BoardResponse response;
    response.status = status;
    response.contentType = kJsonType;
    response.body = JsonText(value);
    return response;
}

// The code goes both into the JSON body and into refusal, which the server prints in its log line
// and FieldPage reads back to build its own HTML error.
BoardResponse Error(int status, const std::string& code, const std::string& message)
{
    BoardResponse response = JsonResponse(status, json{{"error", code}, {"message", message}});
    response.refusal = code;
    return response;
}

BoardResponse HtmlResponse(int status, const std::string& html)
{
    BoardResponse response;
    response.status = status;
    response.contentType = kHtmlType;
    response.body = html;
    return response;
}

// The HTML twin of Error: the reader sees the message, while the code travels in refusal alone.
BoardResponse PageError(int status, const std::string& code, const std::string& message)
{
    BoardResponse response = HtmlResponse(status, ErrorPageHtml(status, message));
    response.refusal = code;
    return response;
}

// Appends without looking for an earlier Cache-Control, so call it once per response.
void Cache(BoardResponse* presponse, const char* pvalue) { presponse->headers.emplace_back("Cache-Control", pvalue); }

// An answer marked with the route pattern that made it, for logs and metrics.
BoardResponse Routed(BoardResponse response, const char* proute)
{
    response.route = proute;
    return response;
}

// The segments of a path; empty ones (a doubled or trailing slash) stay, so
// that such a path matches no route.
std::vector<std::string> Segments(const std::string& path)
{
    // "/" gives one empty segment, which Dispatch takes for the home page; "/fields/X/" gives
    // "fields", "X" and "", three segments where the route wants two. A path without a leading
    // slash gives no segments at all, so callers check the size before they read s[0].
    std::vector<std::string> segments;
    if (path.empty() || path[0] != '/')
        return segments;
    size_t start = 1;
    for (;;) {
        const size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return segments;
}

// The fields common to all boards. PlayerJson adds the field, par and medal itself, since its rows
// come from different fields.
json RowJson(const BoardRow& row)
{
    return json{{"rank", row.rank},          {"name", row.name}, {"time_ms", row.ms},
                {"splits_ms", row.splitsMs}, {"run", row.run},   {"submitted", IsoUtcText(row.submittedMs)},
                {"replay", row.fReplay}};
}

// A par of 0 means there is none, either not flown yet or not finished by the pilot. Medal times
// derive from the par, so the answer is then JSON null instead of an object of zeros.
json MedalsJson(int64_t parMs)
{
    if (parMs <= 0)
        return nullptr;
    return json{{"pilot", MedalTimeMs(Medal::kPilot, parMs)},
                {"gold", MedalTimeMs(Medal::kGold, parMs)},
                {"silver", MedalTimeMs(Medal::kSilver, parMs)},
                {"bronze", MedalTimeMs(Medal::kBronze, parMs)}};
}

// A field code as the game reads it, in its shown form; false with the
// error for a code that names no board.
bool BoardFieldCode(const std::string& text, std::string* pcode, BoardResponse* perror)
{
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    // The length is checked first, so an overlong path segment is never parsed. On failure *pcode
    // is left as it was and *perror holds a complete JSON answer.
    if (text.size() > 32 || !FieldFromCode(text, &seed, &density)) {
        *perror = Error(400, "bad_code", "that is not a field code");
        return false;
    }
    if (density == FieldDensity::kCustom) {
        *perror = Error(400, "custom_field", "a custom field has no board");
        return false;
    }
    *pcode = FieldCodeForDisplay(seed, density);
    // Code rebuilt from seed and density, not the caller's text, is what reaches the store, so
    // different spellings of one field lead to the same board.
    return true;
}

// A day's daily field and the submission times, from its UTC midnight on,
// that count on its board.
struct DailyField {
    std::string code;
    // Both bounds are milliseconds since the Unix epoch, the unit of the clock that stamps
    // submissions in SubmitRun.
    int64_t fromMs = 0;
    int64_t toMs = 0;
};

// The date must already be a real calendar day, as the callers get it from UtcDateOf or
// ParseIsoDate. For 2024-01-01, tm_year is 124 and tm_mon 0, fromMs is 1704067200000 and toMs
// 1704153600000, the next midnight.
DailyField DailyFieldOf(int year, int month, int day)
{
    struct tm utc = {};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    DailyField daily;
    daily.code = FieldCodeForDisplay(DailySeed(year, month, day), FieldDensity::kNormal);
    // timegm reads the fields as UTC. mktime would apply the machine's time zone and shift the
    // day's window.
    daily.fromMs = int64_t(timegm(&utc)) * 1000;
    daily.toMs = daily.fromMs + 86400000;
    return daily;
}

// The pointer refers into the request and is valid as long as the request is; null means the key
// was not given, which differs from a key with an empty value.
const std::string* FirstQuery(const BoardRequest& request, const char* pkey)
{
    const auto found = request.query.find(pkey);
    return found == request.query.end() ? nullptr : &found->second;
}

// The ?top= and ?around= of a board read.
bool BoardQuery(const BoardRequest& request, int* pcTop, std::string* paroundKey, BoardResponse* perror)
{
    *pcTop = kTopDefault;
    if (const std::string* ptop = FirstQuery(request, "top")) {
        char* pend = nullptr;
        const long value = std::strtol(ptop->c_str(), &pend, 10);
        // The whole text has to be a number: "20x" stops strtol at the x, and an empty text, which
        // would parse as 0, is refused by name. Four characters at most keeps the value far from
        // overflowing: "100" passes, "101" does not.
        if (ptop->empty() || ptop->size() > 4 || *pend != '\0' || value < 1 || value > kTopMax) {
            *perror = Error(400, "bad_top", "top is a number from 1 to 100");
            return false;
        }
        *pcTop = int(value);
    }
    // An empty key tells the store that no player was asked for, so it must be cleared before the
    // parameter is looked at.
    paroundKey->clear();
    if (const std::string* paround = FirstQuery(request, "around")) {
        BoardName name;
        std::string reason;
        // The key, not the typed text, is what the store compares, as in the player lookups. A
        // name that breaks the naming rules is a 400 with the reason, not an empty result.
        if (!BoardNameFromText(*paround, &name, &reason)) {
            *perror = Error(400, "bad_name", reason);
            return false;
        }
        *paroundKey = name.key;
    }
    return true;
}

bool ReadNameBody(const BoardRequest& request, BoardName* pname, BoardResponse* perror)
{
    // With exceptions turned off, broken JSON yields a discarded value, which fails is_object
    // below and becomes a 400; a throw would end in Handle as a 500.
    const json body = json::parse(request.body, nullptr, false);
    // The order matters: operator[] on a const object needs the key to exist, and get<std::string>
    // throws on any other type.
    if (!body.is_object() || !body.contains("name") || !body["name"].is_string()) {
        *perror = Error(400, "bad_request", "send {\"name\": \"...\"} as JSON");
        return false;
    }
    std::string reason;
    if (!BoardNameFromText(body["name"].get<std::string>(), pname, &reason)) {
        *perror = Error(400, "bad_name", reason);
        return false;
    }
    return true;
}

} // namespace

// Takes milliseconds since the epoch and expects them not to be negative: 1704067205007 becomes
// 2024-01-01T00:00:05.007Z.
std::string IsoUtcText(int64_t ms)
{
    const time_t seconds = time_t(ms / 1000);
    struct tm utc;
    // The reentrant form, because server threads format times in parallel and gmtime shares one
    // static buffer.
    gmtime_r(&seconds, &utc);
    char atext[64];
    std::snprintf(atext, sizeof atext, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms % 1000));
    return atext;
}

BoardService::BoardService(BoardStore* pstore, Verifier verify, const BoardLimits& limits, BoardMetrics* pmetrics,
                           Clock clock)
    : m_pstore(pstore),
      m_verify(std::move(verify)),
      m_limits(limits),
      m_pmetrics(pmetrics),
      m_clock(std::move(clock))
{
    // A caller may pass its own clock. Rate limits, cache ages, submission times and the choice of
    // today's field all read m_clock, so they move together; the verification time in SubmitRun is
    // measured on the steady clock instead.
    if (!m_clock)
        m_clock = [] {
            return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
        };
}

// Shared with the server, which puts the same headers on requests it refuses before Handle is
// reached. The policy lets the pages load from their own origin, which covers /style.css; inline
// styles or scripts added to a page would be blocked by it.
const std::vector<std::pair<std::string, std::string>>& BoardSecurityHeaders()
{
    static const std::vector<std::pair<std::string, std::string>> s_aheaders = {
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    return s_aheaders;
}

// The single entry point, called from many server threads at once. Exceptions derived from
// std::exception end here as JSON answers, so the handlers below let store errors pass through
// without catching them.
BoardResponse BoardService::Handle(const BoardRequest& request)
{
    BoardResponse response;
    try {
        response = Route(request);
    } catch (const SqlError& error) {
        // A database failure is told apart from other errors because it may pass: the client gets
        // 503 and a time to retry. The catch clauses are tried in order, so this one has to stand
        // before the general one. The detail goes to stderr, not to the client.
        response = Error(503, "unavailable", "the board's database cannot serve this just now; nothing was changed");
        response.headers.emplace_back("Retry-After", "30");
        std::fprintf(stderr, "database: %s\n", error.what());
    } catch (const std::exception& error) {
        response = Error(500, "internal", "the board failed on this request; nothing was changed");
        std::fprintf(stderr, "internal error: %s\n", error.what());
    }
    const auto& security = BoardSecurityHeaders();
    // Added after Route has returned, so cached copies do not hold these headers and a cached
    // answer does not collect them twice.
    response.headers.insert(response.headers.end(), security.begin(), security.end());
    // An answer made in a catch block has no route, so it is counted under "other".
    if (m_pmetrics != nullptr)
        m_pmetrics->CountRequest(response.route.empty() ? "other" : response.route, response.status);
    return response;
}

// A token bucket per key: it holds up to perMinute tokens, refills evenly and pays one per
// request. Callers prefix the key with "read ", "write " or "token ", which keeps the budgets of
// one client apart. False means *presponse holds the 429. Needs perMinute above zero.
bool BoardService::Allow(const std::string& key, int perMinute, BoardResponse* presponse)
{
    const int64_t nowMs = m_clock();
    std::lock_guard<std::mutex> lock(m_bucketsMutex);
    // Buckets refilled to the brim say nothing; drop them now and then.
    if (nowMs - m_lastPruneMs > 60000) {
        // A minute refills any bucket from empty, so dropping one idle that long and creating it
        // full later gives the same result. The sweep runs at most about once a minute, as it
        // walks the whole map under the lock.
        for (auto it = m_buckets.begin(); it != m_buckets.end();)
            it = nowMs - it->second.lastMs > 60000 ? m_buckets.erase(it) : std::next(it);
        m_lastPruneMs = nowMs;
    }
    const double perMs = double(perMinute) / 60000.0;
    // emplace leaves an existing bucket untouched and returns it; a new one starts full with its
    // time set to now, so the refill below adds nothing.
    auto inserted = m_buckets.emplace(key, Bucket{double(perMinute), nowMs});
    Bucket& bucket = inserted.first->second;
    // The cap keeps a quiet client from saving up more than one minute's worth of requests.
    bucket.tokens = std::min(double(perMinute), bucket.tokens + double(nowMs - bucket.lastMs) * perMs);
    bucket.lastMs = nowMs;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // Time until one whole token is there, rounded up to seconds. At 6 per minute perMs is 0.0001;
    // with 0.25 tokens left, 0.75 / 0.0001 / 1000 is 7.5, so the client is told 8.
    const int retryAfter = int(std::ceil((1.0 - bucket.tokens) / perMs / 1000.0));
    *presponse =
        Error(429, "too_many_requests", "too many requests; try again in " + std::to_string(retryAfter) + " s");
    presponse->headers.emplace_back("Retry-After", std::to_string(std::max(1, retryAfter)));
    return false;
}

bool BoardService::Authenticate(const BoardRequest& request, BoardPlayer* pplayer, BoardResponse* presponse)
{
    // Header names arrive in lower case, as the server folds them before it fills the request.
    const auto found = request.headers.find("authorization");
    static const std::string kBearer = "Bearer ";
    if (found == request.headers.end() || found->second.compare(0, kBearer.size(), kBearer) != 0) {
        *presponse = Error(401, "missing_token", "send your token as Authorization: Bearer TOKEN");
        presponse->headers.emplace_back("WWW-Authenticate", "Bearer");
        return false;
    }
    // The lookup goes by hash, the form in which RegisterPlayer hands tokens to the store. An
    // empty hash is treated like an unknown token and never reaches the database.
    const std::string hash = BoardTokenHash(found->second.substr(kBearer.size()));
    if (hash.empty() || !m_pstore->PlayerByToken(hash, pplayer)) {
        *presponse = Error(401, "bad_token", "that token belongs to no player");
        presponse->headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        return false;
    }
    return true;
}

// True fills *presponse. False means the caller makes the answer and hands it to ToCache, which
// clears the refreshing mark by replacing or erasing the entry.
bool BoardService::FromCache(const std::string& key, BoardResponse* presponse)
{
    const int64_t nowMs = m_clock();
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    const auto found = m_cache.find(key);
    if (found == m_cache.end())
        return false;
    Cached& cached = found->second;
    const int64_t ageMs = nowMs - cached.atMs;
    const bool fFresh = ageMs >= 0 && ageMs < kCacheMs;
    // One request renews an aging entry while the others go on getting the old copy. For an answer
    // stored at 0 ms: up to 999 it is served; at 1000 the first caller is sent to remake it and
    // later ones still get the old one; from 5000 on nobody waits for that refresh and callers
    // make it themselves. A negative age, after the clock was set back, counts as expired.
    if (!fFresh && (cached.fRefreshing == false || ageMs < 0 || ageMs >= kCacheStaleMs)) {
        cached.fRefreshing = true; // this request makes it again
        return false;
    }
    *presponse = cached.response;
    return true;
}

void BoardService::ToCache(const std::string& key, const BoardResponse& response)
{
    const int64_t nowMs = m_clock();
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    if (response.status != 200) {
        // Errors are not kept. Erasing also removes an old good answer, so a field or player that
        // no longer answers 200 is not served from the cache.
        m_cache.erase(key);
        return;
    }
    if (m_cache.size() >= kCacheEntriesMax)
        m_cache.clear();
    // A fresh entry has its refreshing mark down again, and its age counts from the end of the
    // work, not from the start of the request.
    m_cache[key] = Cached{response, nowMs};
}

// Called after a write that changes what boards show. It drops everything, since a single run or
// name can appear on field, daily, player and home pages under many query variants.
void BoardService::ForgetCache()
{
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_cache.clear();
}

bool BoardService::AuthorizeWrite(const BoardRequest& request, BoardPlayer* pplayer, BoardResponse* presponse)
{
    // The order carries the rule. The address budget comes first, so a flood of bad tokens is
    // stopped before it costs database lookups; the per-player budget comes last because
    // pplayer->id is filled by Authenticate. The first step to fail has written *presponse, and
    // the rest do not run.
    return Allow("write " + request.remoteAddr, m_limits.writesPerMinute, presponse) &&
           Authenticate(request, pplayer, presponse) &&
           Allow("token " + std::to_string(pplayer->id), m_limits.writesPerMinute, presponse);
}

BoardResponse BoardService::Route(const BoardRequest& request)
{
    const std::vector<std::string> s = Segments(request.path);
    const std::string& method = request.method;
    const bool fRead = method == "GET" || method == "HEAD";
    const bool fApi = !s.empty() && s[0] == "api";
    BoardResponse response;

    if (s.size() == 1 && s[0] == "healthz" && fRead) {
        // Asks the database too, not just the process; an SqlError from it becomes a 503 in
        // Handle. This route and /metrics stand before the rate limit, so frequent probes use up
        // no budget.
        m_pstore->Ping();
        BoardResponse ok = JsonResponse(200, json{{"status", "ok"}});
        Cache(&ok, "no-store");
        return Routed(ok, "/healthz");
    }
    if (s.size() == 1 && s[0] == "metrics" && fRead)
        return Routed(Metrics(), "/metrics");

    // Writes pass here too, so a POST spends from the read budget first and from the write budget
    // later, in its handler.
    if (!Allow("read " + request.remoteAddr, m_limits.readsPerMinute, &response))
        return Routed(response, fApi ? "/api" : "/page");
    // Boards and pages only: a replay is read once per download anyway.
    const bool fCacheable = fRead && !(fApi && s.size() == 5 && s[2] == "runs");
    std::string cacheKey;
    if (fCacheable) {
        // The method is part of the key, so GET and HEAD are kept apart, and so is the query,
        // because ?top= and ?around= change the answer.
        cacheKey = request.method + " " + request.path;
        for (const auto& param : request.query)
            cacheKey += "\n" + param.first + "=" + param.second;
        if (FromCache(cacheKey, &response))
            return response;
        // No lock is held while the answer is made. If Dispatch throws, ToCache is skipped and the
        // old entry keeps its refreshing mark; it goes on being served until it is 5 seconds old,
        // and then requests try again.
        response = Dispatch(request, s);
        ToCache(cacheKey, response);
        return response;
    }
    return Dispatch(request, s);
}

// Picks the handler by segment count and names and labels the answer with a fixed route pattern.
// Patterns instead of real paths keep the number of metric labels small, so a new route needs one
// as well.
BoardResponse BoardService::Dispatch(const BoardRequest& request, const std::vector<std::string>& s)
{
    const std::string& method = request.method;
    const bool fRead = method == "GET" || method == "HEAD";
    const bool fApi = !s.empty() && s[0] == "api";

    // Paths outside /api answer in HTML, errors included; those under it answer in JSON.
    if (!fApi) {
        if (!fRead)
            return Routed(PageError(405, "method_not_allowed", "the pages are read only"), "/page");
        if (s.size() == 1 && s[0].empty())
            return Routed(HomePage(), "/");
        if (s.size() == 1 && s[0] == "style.css") {
            BoardResponse css;
            css.contentType = "text/css; charset=utf-8";
            css.body = BoardStyleSheet();
            Cache(&css, "public, max-age=86400");
            return Routed(css, "/style.css");
        }
        if (s.size() == 2 && s[0] == "fields")
            return Routed(FieldPage(s[1]), "/fields/{code}");
        if (s.size() == 2 && s[0] == "players")
            return Routed(PlayerPage(s[1]), "/players/{name}");
        return Routed(PageError(404, "not_found", "there is no such page"), "/page");
    }

    const size_t n = s.size();
    // The size test guards s[1] for a bare "/api".
    if (n < 2 || s[1] != "1")
        return Routed(Error(404, "not_found", "this board speaks version 1 of its API, under /api/1/"), "/api");
    if (n == 3 && s[2] == "players") {
        if (method != "POST")
            return Routed(Error(405, "method_not_allowed", "register with POST"), "/api/1/players");
        return Routed(RegisterPlayer(request), "/api/1/players");
    }
    // Stands before the general /players/{name} route below, so a GET of players/me gets a 405
    // here and is not looked up as a name.
    if (n == 4 && s[2] == "players" && s[3] == "me") {
        if (method != "PATCH")
            return Routed(Error(405, "method_not_allowed", "rename with PATCH"), "/api/1/players/me");
        return Routed(RenamePlayer(request), "/api/1/players/me");
    }
    if (n == 3 && s[2] == "runs") {
        if (method != "POST")
            return Routed(Error(405, "method_not_allowed", "submit a run with POST"), "/api/1/runs");
        return Routed(SubmitRun(request), "/api/1/runs");
    }
    // From here on the routes are reads. The write routes had to be matched above, or their POST
    // and PATCH would be refused here.
    if (!fRead)
        return Routed(Error(405, "method_not_allowed", "this is read only"), "/api");
    if (n == 4 && s[2] == "fields")
        return Routed(FieldJson(s[3], request), "/api/1/fields/{code}");
    if (n == 4 && s[2] == "daily")
        return Routed(DailyJson(s[3], request), "/api/1/daily/{date}");
    if (n == 5 && s[2] == "runs" && s[4] == "replay")
        return Routed(ReplayDownload(s[3]), "/api/1/runs/{id}/replay");
    if (n == 4 && s[2] == "players")
        return Routed(PlayerJson(s[3]), "/api/1/players/{name}");
    return Routed(Error(404, "not_found", "no such resource"), "/api");
}

BoardResponse BoardService::RegisterPlayer(const BoardRequest& request)
{
    BoardResponse response;
    // There is no token yet to authenticate with, so the address budget is the sole write limit,
    // in place of AuthorizeWrite.
    if (!Allow("write " + request.remoteAddr, m_limits.writesPerMinute, &response))
        return response;
    BoardName name;
    if (!ReadNameBody(request, &name, &response))
        return response;
    std::string token;
    if (!NewBoardToken(&token))
        return Error(503, "unavailable", "no random source for a token just now");
    BoardPlayer player;
    // The store gets the hash alone; the token itself leaves in the answer below and cannot be
    // read back later. Whether the name is free is decided by the store's own result, with no
    // separate check before it that two registrations could both pass.
    if (!m_pstore->RegisterPlayer(name.text, name.key, BoardTokenHash(token), m_clock(), &player))
        return Error(409, "name_taken", "that name, or one that looks the same, is taken");
    response = JsonResponse(201, json{{"name", player.name}, {"token", token}});
    // The body holds the player's token, so no cache along the way may keep it.
    Cache(&response, "no-store");
    return response;
}

BoardResponse BoardService::RenamePlayer(const BoardRequest& request)
{
    BoardResponse response;
    BoardPlayer player;
    if (!AuthorizeWrite(request, &player, &response))
        return response;
    BoardName name;
    if (!ReadNameBody(request, &name, &response))
        return response;
    if (!m_pstore->RenamePlayer(player.id, name.text, name.key))
        return Error(409, "name_taken", "that name, or one that looks the same, is taken");
    // Cached boards still show the old name.
    ForgetCache();
    response = JsonResponse(200, json{{"name", name.text}});
    Cache(&response, "no-store");
    return response;
}

// Authorizes, has the replay verified, then stores it. Field, time and splits come from the
// verdict, not from anything the client claims, and the call to the verifier blocks this request's
// thread until it answers.
BoardResponse BoardService::SubmitRun(const BoardRequest& request)
{
    BoardResponse response;
    BoardPlayer player;
    if (!AuthorizeWrite(request, &player, &response))
        return response;
    // Checked again although the server caps bodies while reading them, so the limit also holds
    // for other callers of Handle.
    if (request.body.size() > kBoardBodyMax)
        return Error(413, "too_large", "a replay is at most 256 KiB");
    if (request.body.empty())
        return Error(400, "malformed_replay", "send the replay file as the body");
    const auto started = std::chrono::steady_clock::now();
    const RunVerdict verdict = m_verify(request.body);
    // A 503 means the verifier was busy or stopping and judged nothing, so it would distort the
    // verification figures.
    if (m_pmetrics != nullptr && verdict.status != 503)
        m_pmetrics->AddVerification(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                                    verdict.fAccepted);
    if (!verdict.fAccepted) {
        // A rejection has to look like an error: if the verdict refuses the run but carries a
        // status below 400, 422 takes its place.
        response = Error(verdict.status >= 400 ? verdict.status : 422, verdict.error, verdict.message);
        if (verdict.retryAfterSeconds > 0)
            response.headers.emplace_back("Retry-After", std::to_string(verdict.retryAfterSeconds));
        return response;
    }
    SubmittedRun stored;
    m_pstore->SubmitRun(player.id, verdict.field, verdict.seed, verdict.density, verdict.ms, verdict.splitsMs,
                        request.body, m_clock(), &stored);
    // After the store has accepted the run, so that answers made from now on include it; a refused
    // run returned earlier and leaves the cache alone.
    ForgetCache();
    response = JsonResponse(201, json{{"run", stored.run},
                                      {"field", verdict.field},
                                      {"time_ms", verdict.ms},
                                      {"rank", stored.rank},
                                      {"best", stored.fBest}});
    Cache(&response, "no-store");
    return response;
}

BoardResponse BoardService::FieldJson(const std::string& text, const BoardRequest& request)
{
    BoardResponse response;
    std::string code;
    int cTop = 0;
    std::string aroundKey;
    // Both helpers write their own error into response, and the chain stops at the first that
    // fails.
    if (!BoardFieldCode(text, &code, &response) || !BoardQuery(request, &cTop, &aroundKey, &response))
        return response;
    const BoardFieldInfo info = m_pstore->FieldInfo(code);
    // Starts as an array on purpose: a default json value is null, and an empty board would then
    // be sent as null instead of [].
    json runs = json::array();
    for (const BoardRow& row : m_pstore->FieldBoard(code, cTop, aroundKey, kAroundRows))
        runs.push_back(RowJson(row));
    response = JsonResponse(200, json{{"field", code},
                                      {"par_ms", info.parMs > 0 ? json(info.parMs) : json(nullptr)},
                                      {"medals_ms", MedalsJson(info.parMs)},
                                      {"runs", runs}});
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::DailyJson(const std::string& date, const BoardRequest& request)
{
    BoardResponse response;
    int year = 0, month = 0, day = 0;
    // UtcDateOf takes seconds while the clock gives milliseconds. "today" follows the service's
    // clock in UTC, whatever the client's time zone.
    if (date == "today")
        UtcDateOf(m_clock() / 1000, &year, &month, &day);
    else if (!ParseIsoDate(date, &year, &month, &day))
        return Error(400, "bad_date", "give the date as YYYY-MM-DD or today");
    int cTop = 0;
    std::string aroundKey;
    if (!BoardQuery(request, &cTop, &aroundKey, &response))
        return response;
    const DailyField daily = DailyFieldOf(year, month, day);
    const BoardFieldInfo info = m_pstore->FieldInfo(daily.code);
    json runs = json::array();
    for (const BoardRow& row : m_pstore->DailyBoard(daily.code, daily.fromMs, daily.toMs, cTop, aroundKey, kAroundRows))
        runs.push_back(RowJson(row));
    response = JsonResponse(200, json{{"date", IsoDateText(year, month, day)},
                                      {"field", daily.code},
                                      {"par_ms", info.parMs > 0 ? json(info.parMs) : json(nullptr)},
                                      {"medals_ms", MedalsJson(info.parMs)},
                                      {"runs", runs}});
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::ReplayDownload(const std::string& id)
{
    char* pend = nullptr;
    const long long run = std::strtoll(id.c_str(), &pend, 10);
    // At most 18 characters fit a long long, so strtoll cannot overflow. "12a" stops at the a,
    // "-5" and "0" fail run <= 0; they all answer 404, like a run that does not exist.
    if (id.empty() || id.size() > 18 || *pend != '\0' || run <= 0 || id[0] == '+')
        return Error(404, "not_found", "no such run");
    StoredReplay replay;
    if (!m_pstore->ReplayOf(run, &replay))
        return Error(404, "not_found", "no replay is kept for that run");
    BoardResponse response;
    response.contentType = kReplayType;
    response.body = std::move(replay.bytes);
    // The field code and the run number only: no player's text in a header.
    response.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + replay.field + "-run" +
                                                             std::to_string(run) + ".vlreplay\"");
    // A run's replay never changes; once the run is beaten it is gone instead.
    Cache(&response, "public, max-age=31536000, immutable");
    return response;
}

BoardResponse BoardService::PlayerJson(const std::string& text)
{
    BoardName name;
    std::string reason;
    // Text that cannot be a name gets the same 404 as an unknown player, whereas ?around= answers
    // 400 with the reason.
    if (!BoardNameFromText(text, &name, &reason))
        return Error(404, "not_found", "no such player");
    std::string shown;
    std::vector<BoardRow> bests;
    if (!m_pstore->PlayerBests(name.key, &shown, &bests))
        return Error(404, "not_found", "no such player");
    json runs = json::array();
    for (const BoardRow& row : bests) {
        // One row per field the player has a best on, so field, par and medal belong to the row
        // and not to the top of the answer.
        json entry = RowJson(row);
        entry["field"] = row.field;
        entry["par_ms"] = row.parMs > 0 ? json(row.parMs) : json(nullptr);
        const Medal medal = MedalForTime(row.ms, row.parMs);
        entry["medal"] = medal == Medal::kNone ? json(nullptr) : json(MedalName(medal));
        runs.push_back(entry);
    }
    BoardResponse response = JsonResponse(200, json{{"name", shown}, {"runs", runs}});
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::HomePage()
{
    int year = 0, month = 0, day = 0;
    UtcDateOf(m_clock() / 1000, &year, &month, &day);
    const DailyField daily = DailyFieldOf(year, month, day);
    BoardResponse response =
        HtmlResponse(200, HomePageHtml(daily.code, IsoDateText(year, month, day),
                                       m_pstore->DailyBoard(daily.code, daily.fromMs, daily.toMs, kTopDefault, "", 0),
                                       m_pstore->NewestRecords(kHomeRecords)));
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::FieldPage(const std::string& text)
{
    std::string code;
    BoardResponse response;
    // BoardFieldCode fills in a JSON error. Its status and code are carried over into an HTML
    // page, and its body is dropped.
    if (!BoardFieldCode(text, &code, &response))
        return PageError(response.status, response.refusal, "that is not the code of a field with a board");
    response = HtmlResponse(200, FieldPageHtml(m_pstore->FieldInfo(code), m_pstore->FieldBoard(code, kTopMax, "", 0)));
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::PlayerPage(const std::string& text)
{
    BoardName name;
    std::string reason;
    std::string shown;
    std::vector<BoardRow> bests;
    // The lookup runs only if the name parsed, since name.key is not set before that.
    if (!BoardNameFromText(text, &name, &reason) || !m_pstore->PlayerBests(name.key, &shown, &bests))
        return PageError(404, "not_found", "there is no such player");
    BoardResponse response = HtmlResponse(200, PlayerPageHtml(shown, bests));
    Cache(&response, "public, max-age=5");
    return response;
}

BoardResponse BoardService::Metrics()
{
    BoardResponse response;
    response.contentType = "text/plain; version=0.0.4; charset=utf-8";
    // A service built without metrics still answers here, with an empty body.
    response.body = m_pmetrics != nullptr ? m_pmetrics->Text() : std::string();
    Cache(&response, "no-store");
    return response;
}
