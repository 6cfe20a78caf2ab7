// SPDX-License-Identifier: MIT
#pragma once

#include "board/BoardMetrics.h"
#include "board/BoardStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// One request as the HTTP server handed it over: the path already
// percent-decoded, header names in lower case.
struct BoardRequest {
    std::string method;
    std::string path;
    std::multimap<std::string, std::string> query;
    std::map<std::string, std::string> headers;
    std::string body;
    std::string remoteAddr;
};

struct BoardResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string route;   // the route's pattern, for logs and metrics
    std::string refusal; // the error code of a refused request
};

// What the verification workers made of a submitted run.
struct RunVerdict {
    bool fAccepted = false;
    int status = 0;
    std::string error;
    std::string message;
    int retryAfterSeconds = 0;
    uint32_t seed = 0;
    std::string field;
    std::string density;
    int64_t ms = 0;
    std::vector<int64_t> splitsMs;
};

// The headers every answer carries, the board's own and the server's
// refusals alike: no sniffing, no framing, nothing but the board's own
// resources, no address passed on from its pages.
const std::vector<std::pair<std::string, std::string>>& BoardSecurityHeaders();

// The largest body the board reads: a three-minute run is about 30 KiB.
constexpr size_t kBoardBodyMax = 256 * 1024;

struct BoardLimits {
    // Requests a minute for one address (reads and pages), and submissions
    // and registrations a minute for one address or one token.
    int readsPerMinute = 1200;
    int writesPerMinute = 30;
};

// The board's request handling, apart from any socket: routes, checks,
// the JSON API and the pages. Safe to call from many threads at once.
class BoardService {
public:
    typedef std::function<RunVerdict(const std::string& replayText)> Verifier;
    typedef std::function<int64_t()> Clock; // ms since 1970-01-01 UTC

    BoardService(BoardStore* pstore, Verifier verify, const BoardLimits& limits, BoardMetrics* pmetrics,
                 Clock clock = nullptr);
    BoardResponse Handle(const BoardRequest& request);

private:
    // Health, metrics, rate limits and the cache, then Dispatch.
    BoardResponse Route(const BoardRequest& request);
    BoardResponse Dispatch(const BoardRequest& request, const std::vector<std::string>& segments);
    BoardResponse RegisterPlayer(const BoardRequest& request);
    BoardResponse RenamePlayer(const BoardRequest& request);
    BoardResponse SubmitRun(const BoardRequest& request);
    BoardResponse FieldJson(const std::string& code, const BoardRequest& request);
    BoardResponse DailyJson(const std::string& date, const BoardRequest& request);
    BoardResponse ReplayDownload(const std::string& id);
    BoardResponse PlayerJson(const std::string& name);
    BoardResponse HomePage();
    BoardResponse FieldPage(const std::string& code);
    BoardResponse PlayerPage(const std::string& name);
    BoardResponse Metrics();

    // False (with the 401 in *presponse) when the bearer token is missing or unknown.
    bool Authenticate(const BoardRequest& request, BoardPlayer* pplayer, BoardResponse* presponse);
    // The address's and then the player's write allowance, and the token.
    bool AuthorizeWrite(const BoardRequest& request, BoardPlayer* pplayer, BoardResponse* presponse);
    // False (with the 429 in *presponse) when the key spent its requests.
    bool Allow(const std::string& key, int perMinute, BoardResponse* presponse);

    struct Bucket {
        double tokens = 0.0;
        int64_t lastMs = 0;
    };
    struct Cached {
        BoardResponse response;
        int64_t atMs = 0;
        bool fRefreshing = false;
    };
    // Boards and pages as answered in the last second: under many readers
    // the database sees each only once a second. A write through this
    // process empties it, so a player reads their own run at once. When an
    // answer runs out, one request makes it again while the others still
    // get the old one, so that a crowd never asks the database all at once.
    bool FromCache(const std::string& key, BoardResponse* presponse);
    void ToCache(const std::string& key, const BoardResponse& response);
    void ForgetCache();

    BoardStore* m_pstore;
    Verifier m_verify;
    BoardLimits m_limits;
    BoardMetrics* m_pmetrics;
    Clock m_clock;
    std::mutex m_bucketsMutex;
    std::unordered_map<std::string, Bucket> m_buckets;
    int64_t m_lastPruneMs = 0;
    std::mutex m_cacheMutex;
    std::unordered_map<std::string, Cached> m_cache;
};

// A UTC moment as "2026-12-18T10:00:00.000Z".
std::string IsoUtcText(int64_t ms);
