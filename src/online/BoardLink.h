// SPDX-License-Identifier: MIT
#pragma once

#include "online/BoardClient.h"
#include "online/BoardOutbox.h"
#include "online/BoardStandingsCache.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>

// What the game tells the board link of the player's choices.
struct BoardConfig {
    std::string address; // "" is offline: nothing is sent, no connection is made
    std::string token;
    std::string playerName;
    bool fSendRuns = false;
};

// Where the player stands on one board, as last heard.
struct BoardStanding {
    bool fKnown = false;
    std::string bestName;
    int64_t bestMs = 0;
    int rank = 0;        // 0 when the player has no run there
    int cRuns = 0;       // 0 when there are more than were listed
    int64_t ageMs = 0;   // since the board said so
    bool fStale = false; // the last try to refresh it failed, or it is old
    std::vector<BoardRow> rows;
};

// The game's side of the board: the outbox sent in the background with a
// growing delay between failed tries, the join, and the standings the
// screens show, cached and refreshed in the background. Main thread only;
// every call returns at once (the network work is the client's thread).
class BoardLink {
public:
    // The first retry after a failed send, and the longest wait.
    static constexpr int64_t kFirstRetryMs = 15000;
    static constexpr int64_t kLongestRetryMs = 30 * 60 * 1000;
    // A standing older than this is asked for again when a screen wants it.
    static constexpr int64_t kFreshMs = 60000;

    // cache keeps the standings across restarts (by default, nowhere).
    explicit BoardLink(const BoardOutbox& outbox = BoardOutbox(),
                       const BoardStandingsCache& cache = BoardStandingsCache(std::string()));
    ~BoardLink();

    // Takes the player's choices; a new address starts a new client.
    void Configure(const BoardConfig& config);
    const BoardConfig& Config() const { return m_config; }
    // An address is set and usable.
    bool IsOnline() const { return m_pclient != nullptr; }
    // What is wrong with the address set ("" when nothing).
    const std::string& AddressProblem() const { return m_addressProblem; }
    bool IsAddressPlain() const { return m_pclient != nullptr && m_pclient->Address().IsPlain(); }
    // The board in use (BoardAddress::Identity), "" offline.
    std::string BoardIdentity() const { return m_pclient != nullptr ? m_pclient->Address().Identity() : std::string(); }

    // A finished race on a coded field: kept in the outbox at once and sent
    // (when the player sends runs). False when it was not kept.
    bool RaceFinished(const std::string& replayText);
    // The end screen's line for the last race: "" when nothing goes to the board.
    const std::string& LastRunStatus() const { return m_lastRunStatus; }

    // Registers the name; JoinStatus() says how it went, and TakeJoined
    // hands the new token over once.
    void Join(const std::string& name);
    const std::string& JoinStatus() const { return m_joinStatus; }
    bool TakeJoined(std::string* ptoken, std::string* pname);

    // Asks for the field's board (or "today"'s daily board with fDaily)
    // when what is known is older than kFreshMs; cheap to call every frame.
    void WantStanding(const std::string& code, bool fDaily);
    BoardStanding Standing(const std::string& code, bool fDaily) const;
    // A short line for a standing: "World best 1:02.345 Ana · rank 3", "rank 3, 2 h ago".
    static std::string StandingText(const BoardStanding& standing);

    // The row whose run the board's ghost flies: the board's first, or
    // (fNext) the run just above the player's rank, the last one listed
    // while the player has none there. Null when there is no such run with
    // a replay (the player leads, or nobody has raced).
    static const BoardRow* GhostRow(const BoardStanding& standing, bool fNext);

    // Asks the board for a run's replay; TakeReplay hands it over once it came.
    void WantReplay(int64_t run);
    bool TakeReplay(int64_t run, std::string* ptext, std::string* perror);

    // Polls the client and sends what waits when its time has come.
    void Tick();
    // Entries waiting in the outbox.
    size_t OutboxSize() const { return m_outbox.List().size(); }
    // For tests: the clock (ms) the delays run on.
    void SetClockForTest(int64_t (*clock)()) { m_clock = clock; }

private:
    struct Known {
        BoardStanding standing;
        int64_t fetchedMs = 0;
        int64_t triedMs = -1;
        bool fInFlight = false;
    };
    void TrySending(int64_t nowMs);
    void LoadKeptStandings();
    void KeepStandings(int64_t nowMs);
    void Answered(const BoardAnswer& answer, int64_t nowMs);
    void SendAnswered(const BoardAnswer& answer, int64_t nowMs);
    std::string StandingKey(const std::string& code, bool fDaily) const;

    BoardOutbox m_outbox;
    BoardConfig m_config;
    std::unique_ptr<BoardClient> m_pclient;
    std::string m_addressProblem;
    int64_t (*m_clock)();

    std::string m_sendingEntry;  // the outbox entry in flight
    std::string m_lastRaceEntry; // the last race's entry, whose answer the end screen shows
    std::string m_lastRunStatus;
    std::string m_loggedStatus;
    std::string m_lastRunField;
    int m_lastRunRank = 0;
    bool m_fLastRunBest = false;
    int64_t m_nextTryMs = 0;
    int64_t m_retryMs = 0;
    bool m_fOutboxMayHoldRuns = true;

    std::string m_joinStatus;
    std::string m_joinedToken, m_joinedName;
    bool m_fJoinInFlight = false;

    std::map<std::string, Known> m_known;
    BoardStandingsCache m_cache;
    bool m_fStandingsChanged = false;
    std::future<bool> m_keeping;                    // the cache file being written, off the frames
    std::map<uint64_t, std::string> m_standingTags; // a standing's request: its key
    struct Download {
        bool fDone = false;
        std::string text, error;
    };
    std::map<int64_t, Download> m_downloads;
    uint64_t m_nextTag = 1;
};

// "1st", "2nd", "3rd", "4th"... in the player's language.
std::string OrdinalText(int rank);
