// SPDX-License-Identifier: MIT
#include "online/BoardLink.h"

#include "race/RaceTime.h"
#include "sys/Localization.h"
#include "sys/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <strings.h>
#include <utility>

namespace {

// Stands between the game's screens and a BoardClient: it sends finished races from the outbox,
// joins the board, and fetches standings and replays. Callers ask with the Want methods, Join and
// RaceFinished, which at most queue a request; Tick, called regularly, polls the answers, sends
// the next waiting run and saves changed standings. Answers find their way back by call and tag.
// Configure must have set a valid address first, as without a client the requests do nothing but,
// for Join, set a status text.
int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The formats come from LocalizedString, so a translation must keep the same conversions in the
// same order. Text past the buffer is cut, not overrun.
std::string Formatted(const char* format, const std::string& a)
{
    char abuffer[512];
    std::snprintf(abuffer, sizeof abuffer, format, a.c_str());
    return abuffer;
}

std::string Formatted(const char* format, const std::string& a, int n)
{
    char abuffer[512];
    std::snprintf(abuffer, sizeof abuffer, format, a.c_str(), n);
    return abuffer;
}

std::string Formatted(const char* format, int n)
{
    char abuffer[256];
    std::snprintf(abuffer, sizeof abuffer, format, n);
    return abuffer;
}

// Units round down, but never below one minute: 30 s gives "1 min ago", 90 minutes "1 h ago", and
// from 48 hours on days are counted, starting at "2 d ago".
std::string AgeText(int64_t ageMs)
{
    const int64_t minutes = ageMs / 60000;
    if (minutes < 60)
        return Formatted(LocalizedString("%d min ago"), int(std::max<int64_t>(1, minutes)));
    if (minutes < 48 * 60)
        return Formatted(LocalizedString("%d h ago"), int(minutes / 60));
    return Formatted(LocalizedString("%d d ago"), int(minutes / (24 * 60)));
}

} // namespace

std::string OrdinalText(int rank)
{
    if (rank == 1)
        return LocalizedString("1st");
    const int tens = rank % 100;
    const char* format = LocalizedString("%dth");
    // 11 to 13 take "th" in each hundred: 111 % 100 is 11, so "111th", while 121 gives 21 and then
    // 1, so "121st".
    if (tens < 11 || tens > 13) {
        if (rank % 10 == 1)
            format = LocalizedString("%dst");
        else if (rank % 10 == 2)
            format = LocalizedString("%dnd");
        else if (rank % 10 == 3)
            format = LocalizedString("%drd");
    }
    return Formatted(format, rank);
}

BoardLink::BoardLink(const BoardOutbox& outbox, const BoardStandingsCache& cache)
    : m_outbox(outbox),
      m_clock(SteadyMs),
      m_cache(cache)
{}

// A save still running is waited for, so that the file is written out. An empty future must not be
// waited on, hence valid().
BoardLink::~BoardLink()
{
    if (m_keeping.valid())
        m_keeping.wait();
}

void BoardLink::LoadKeptStandings()
{
    const int64_t nowUnix = int64_t(std::time(nullptr));
    const int64_t nowMs = m_clock();
    // The cache is read by the board's identity, so one board's standings do not show up as
    // another's.
    for (KeptStanding& kept : m_cache.Load(BoardIdentity(), nowUnix)) {
        Known& known = m_known[kept.key];
        known.standing.fKnown = true;
        known.standing.bestName = std::move(kept.bestName);
        known.standing.bestMs = kept.bestMs;
        known.standing.rank = kept.rank;
        known.standing.cRuns = kept.cRuns;
        known.standing.rows = std::move(kept.rows);
        // Its age carries on from when the board said it; asked again when a screen wants it.
        known.fetchedMs = std::max<int64_t>(1, nowMs - std::max<int64_t>(0, nowUnix - kept.fetchedUnix) * 1000);
    }
}

// Called from each Tick and mostly returns at once. While an earlier save runs the changed flag
// stays set, so a later Tick saves the newer state; replacing an unfinished future from std::async
// would block here until it ended.
void BoardLink::KeepStandings(int64_t nowMs)
{
    if (!m_fStandingsChanged || m_cache.Path().empty() ||
        (m_keeping.valid() && m_keeping.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return;
    m_fStandingsChanged = false;
    const int64_t nowUnix = int64_t(std::time(nullptr));
    std::vector<KeptStanding> standings;
    for (const auto& [key, known] : m_known) {
        // Entries that were asked for but never answered have nothing worth keeping.
        if (known.fetchedMs == 0 || !known.standing.fKnown)
            continue;
        KeptStanding kept;
        kept.key = key;
        kept.bestName = known.standing.bestName;
        kept.bestMs = known.standing.bestMs;
        kept.rank = known.standing.rank;
        kept.cRuns = known.standing.cRuns;
        kept.rows = known.standing.rows;
        // The reverse of the step in LoadKeptStandings: fetched 300000 ms ago on m_clock becomes
        // 300 s before the wall-clock time.
        kept.fetchedUnix = nowUnix - (nowMs - known.fetchedMs) / 1000;
        standings.push_back(std::move(kept));
    }
    const BoardStandingsCache cache = m_cache;
    const std::string board = BoardIdentity();
    // The lambda owns copies of all it needs, so m_known and m_cache may change while the file is
    // written.
    m_keeping = std::async(std::launch::async,
                           [cache, board, standings]() mutable { return cache.Save(board, std::move(standings)); });
}

void BoardLink::Configure(const BoardConfig& config)
{
    // With the same address the client, its queue and the standings live on, and a new token or
    // name simply applies to the next request.
    const bool fNewAddress = config.address != m_config.address;
    m_config = config;
    // A token or the sending option may just have arrived, so the runs waiting in the outbox get
    // another look.
    m_fOutboxMayHoldRuns = true;
    if (!fNewAddress)
        return;
    // Ends the old worker before the maps are cleared, so no answer from the previous board can
    // reach the new state. Its requests in flight are lost, which is why the in-flight marks are
    // reset below; an outbox run whose file remains can go to the new board.
    m_pclient.reset();
    m_addressProblem.clear();
    m_known.clear();
    m_standingTags.clear();
    m_downloads.clear();
    m_sendingEntry.clear();
    m_fJoinInFlight = false;
    m_nextTryMs = 0;
    m_retryMs = 0;
    m_fOutboxMayHoldRuns = true;
    if (config.address.empty())
        return;
    BoardAddress address;
    if (!ParseBoardAddress(config.address, &address, &m_addressProblem))
        return;
    m_pclient = std::make_unique<BoardClient>(address);
    LoadKeptStandings();
}

// True when the run was stored in the outbox, even if there is no token yet to send it with; false
// when there is no client, sending is off or storing failed. The sending itself is left to Tick.
bool BoardLink::RaceFinished(const std::string& replayText)
{
    m_lastRaceEntry.clear();
    m_lastRunStatus.clear();
    if (!m_pclient || !m_config.fSendRuns)
        return false;
    m_lastRaceEntry = m_outbox.Add(replayText);
    if (m_lastRaceEntry.empty())
        return false;
    if (m_config.token.empty()) {
        m_lastRunStatus = LocalizedString("Board: join the board to send your runs");
        return true;
    }
    m_lastRunStatus = LocalizedString("Board: sending…");
    // Every race tries the waiting runs again at once.
    m_nextTryMs = 0;
    m_fOutboxMayHoldRuns = true;
    return true;
}

void BoardLink::Join(const std::string& name)
{
    if (!m_pclient) {
        m_joinStatus = m_addressProblem.empty() ? LocalizedString("Set the board's address first")
                                                : LocalizedString("That is not a board's address");
        return;
    }
    // One join at a time; the mark is cleared when the answer comes or the address changes.
    if (m_fJoinInFlight)
        return;
    BoardRequestItem item;
    item.call = BoardCall::kJoin;
    item.argument = name;
    item.tag = m_nextTag++;
    if (!m_pclient->Submit(std::move(item))) {
        m_joinStatus = LocalizedString("The board is busy; try again");
        return;
    }
    m_fJoinInFlight = true;
    m_joinStatus = LocalizedString("Joining…");
}

// Hands the new token and name over once. m_config is not touched here, so runs go out only after
// Configure has been given the token.
bool BoardLink::TakeJoined(std::string* ptoken, std::string* pname)
{
    if (m_joinedToken.empty())
        return false;
    *ptoken = std::move(m_joinedToken);
    *pname = std::move(m_joinedName);
    m_joinedToken.clear();
    m_joinedName.clear();
    return true;
}

// The prefix keeps a day and a field with the same code apart in m_known.
std::string BoardLink::StandingKey(const std::string& code, bool fDaily) const
{
    return (fDaily ? "daily " : "field ") + code;
}

// May be called each frame: it asks again only when nothing is in flight and the last try is at
// least kFreshMs old. Failed tries count too, so a dead board is not asked continually. A negative
// triedMs means no try yet.
void BoardLink::WantStanding(const std::string& code, bool fDaily)
{
    if (!m_pclient || code.empty())
        return;
    const int64_t nowMs = m_clock();
    Known& known = m_known[StandingKey(code, fDaily)];
    if (known.fInFlight || (known.triedMs >= 0 && nowMs - known.triedMs < kFreshMs))
        return;
    BoardRequestItem item;
    item.call = fDaily ? BoardCall::kDaily : BoardCall::kField;
    item.argument = code;
    item.around = m_config.playerName;
    item.tag = m_nextTag++;
    // A full queue leaves triedMs alone, so the next call tries again.
    if (!m_pclient->Submit(std::move(item)))
        return;
    known.fInFlight = true;
    known.triedMs = nowMs;
    // The item has been moved away by now, so its tag is read back as m_nextTag - 1.
    m_standingTags[m_nextTag - 1] = StandingKey(code, fDaily);
}

// Returns a copy with its age worked out at the time of the call. It is stale when the last
// request failed or when it is older than five times kFreshMs.
BoardStanding BoardLink::Standing(const std::string& code, bool fDaily) const
{
    const auto it = m_known.find(StandingKey(code, fDaily));
    if (it == m_known.end() || it->second.fetchedMs == 0)
        return BoardStanding();
    BoardStanding standing = it->second.standing;
    standing.ageMs = m_clock() - it->second.fetchedMs;
    standing.fStale = standing.fStale || standing.ageMs > 5 * kFreshMs;
    return standing;
}

// Gives, for example, "World best", the time and the name, then " · rank 8" if the player is
// ranked, then the age if stale. An unknown standing gives an empty text.
std::string BoardLink::StandingText(const BoardStanding& standing)
{
    if (!standing.fKnown)
        return std::string();
    std::string text;
    if (!standing.bestName.empty()) {
        char abuffer[256];
        std::snprintf(abuffer, sizeof abuffer, LocalizedString("World best %s %s"),
                      FormatRaceTime(standing.bestMs).c_str(), standing.bestName.c_str());
        text = abuffer;
    } else {
        text = LocalizedString("No runs on the board yet");
    }
    if (standing.rank > 0)
        text += " · " + Formatted(LocalizedString("rank %d"), standing.rank);
    if (standing.fStale)
        text += ", " + AgeText(standing.ageMs);
    return text;
}

// Picks the leader, or with fNext the nearest row ahead of the player. With ranks 1, 2, 7, 8, 9
// listed and the player 8th, that is 7; an unranked player gets the last row listed. If the chosen
// row has no replay the result is null, with no other row in its place. The pointer goes into
// standing.rows, so the standing must outlive it.
const BoardRow* BoardLink::GhostRow(const BoardStanding& standing, bool fNext)
{
    if (!standing.fKnown || (fNext && standing.rank == 1))
        return nullptr;
    const BoardRow* pchosen = nullptr;
    for (const BoardRow& row : standing.rows) {
        const bool fWanted = fNext ? (standing.rank == 0 || row.rank < standing.rank) : row.rank == 1;
        if (fWanted && (pchosen == nullptr || row.rank > pchosen->rank))
            pchosen = &row;
    }
    return pchosen != nullptr && pchosen->fReplay ? pchosen : nullptr;
}

// The entry in m_downloads stays until TakeReplay collects it, so repeated calls for a run send
// one request. A failed download also has to be collected before it can be asked for again.
void BoardLink::WantReplay(int64_t run)
{
    if (!m_pclient || run <= 0 || m_downloads.count(run) != 0)
        return;
    BoardRequestItem item;
    item.call = BoardCall::kReplay;
    item.argument = std::to_string(run);
    // The run number serves as the tag. It may equal a tag from m_nextTag without harm, since
    // Answered looks at the call first.
    item.tag = uint64_t(run);
    if (m_pclient->Submit(std::move(item)))
        m_downloads[run] = Download();
}

// True means the download has ended, well or not: *perror is empty on success and never empty on
// failure.
bool BoardLink::TakeReplay(int64_t run, std::string* ptext, std::string* perror)
{
    const auto it = m_downloads.find(run);
    if (it == m_downloads.end() || !it->second.fDone)
        return false;
    *ptext = std::move(it->second.text);
    *perror = std::move(it->second.error);
    m_downloads.erase(it);
    return true;
}

void BoardLink::Tick()
{
    if (!m_pclient)
        return;
    const int64_t nowMs = m_clock();
    std::vector<BoardAnswer> answers;
    // Answers come before sending, so a run that has just been answered for frees the way for the
    // next one in the same Tick.
    m_pclient->Poll(&answers);
    for (const BoardAnswer& answer : answers)
        Answered(answer, nowMs);
    TrySending(nowMs);
    KeepStandings(nowMs);
    // What the end screen says of the race, in the log too.
    if (m_lastRunStatus != m_loggedStatus) {
        m_loggedStatus = m_lastRunStatus;
        if (!m_loggedStatus.empty())
            LogLine("%s", m_loggedStatus.c_str());
    }
}

// One run is under way at a time, marked by m_sendingEntry; the next goes once that is answered
// and any retry delay is over.
void BoardLink::TrySending(int64_t nowMs)
{
    if (!m_sendingEntry.empty() || !m_config.fSendRuns || m_config.token.empty() || nowMs < m_nextTryMs ||
        !m_fOutboxMayHoldRuns)
        return;
    // The race just finished goes first, so that its end screen hears soon.
    std::vector<std::string> names = m_outbox.List();
    const auto last = std::find(names.begin(), names.end(), m_lastRaceEntry);
    // Moves that entry to the front and keeps the order of the rest: a, b, c with c the last race
    // becomes c, a, b.
    if (last != names.end())
        std::rotate(names.begin(), last, last + 1);
    for (const std::string& name : names) {
        BoardRequestItem item;
        item.bodyPath = m_outbox.PathOf(name);
        if (item.bodyPath.empty())
            continue;
        item.call = BoardCall::kSendRun;
        item.token = m_config.token;
        item.tag = m_nextTag++;
        // If the queue is full no entry is marked, and the next Tick tries again.
        if (m_pclient->Submit(std::move(item)))
            m_sendingEntry = name;
        return;
    }
    // Nothing to send: the folder is not read again each frame, only after
    // the next race (or the next start).
    m_fOutboxMayHoldRuns = false;
}

void BoardLink::Answered(const BoardAnswer& answer, int64_t nowMs)
{
    switch (answer.call) {
    case BoardCall::kSendRun:
        SendAnswered(answer, nowMs);
        return;
    case BoardCall::kJoin:
        m_fJoinInFlight = false;
        if (answer.IsSuccess()) {
            m_joinedToken = answer.token;
            m_joinedName = answer.name;
            m_joinStatus = Formatted(LocalizedString("Joined as %s"), BoardWords(answer.name));
        } else if (answer.fAnswered && answer.error == "name_taken") {
            m_joinStatus = LocalizedString("Name taken");
        } else if (answer.fAnswered) {
            m_joinStatus = answer.RefusalWords();
        } else {
            m_joinStatus = LocalizedString("The board cannot be reached");
        }
        return;
    case BoardCall::kField:
    case BoardCall::kDaily: {
        const auto tagged = m_standingTags.find(answer.tag);
        if (tagged == m_standingTags.end())
            return;
        // Copied before the erase, which destroys the string the iterator points to.
        const std::string key = tagged->second;
        m_standingTags.erase(tagged);
        const auto it = m_known.find(key);
        if (it == m_known.end())
            return;
        Known& known = it->second;
        known.fInFlight = false;
        // The old standing stays on show, marked stale; triedMs keeps the next request kFreshMs
        // away from this one.
        if (!answer.IsSuccess()) {
            known.standing.fStale = true;
            return;
        }
        BoardStanding standing;
        standing.fKnown = true;
        standing.rows = answer.rows;
        for (const BoardRow& row : answer.rows) {
            if (row.rank == 1) {
                standing.bestName = row.name;
                standing.bestMs = row.ms;
            }
            // Matched without regard to ASCII case, so the configured name need not be written as
            // the board lists it.
            if (!m_config.playerName.empty() && strcasecmp(row.name.c_str(), m_config.playerName.c_str()) == 0)
                standing.rank = row.rank;
        }
        // Without rows around anyone, a list shorter than asked for is the whole board.
        if (m_config.playerName.empty() || standing.rank > 0)
            standing.cRuns =
                answer.rows.size() < 100 && standing.rank <= int(answer.rows.size()) ? int(answer.rows.size()) : 0;
        known.standing = std::move(standing);
        known.fetchedMs = nowMs;
        m_fStandingsChanged = true;
        // Set by SendAnswered for the last race. The field is cleared even if the count is unknown
        // or below the rank, so the line is completed at most once and otherwise stays without a
        // count.
        if (!m_lastRunField.empty() && answer.field == m_lastRunField && m_lastRunRank > 0) {
            // The count of runs completes the end screen's line.
            const int cRuns = known.standing.cRuns;
            if (cRuns >= m_lastRunRank)
                m_lastRunStatus = Formatted(m_fLastRunBest ? LocalizedString("Board: %s of %d, new best")
                                                           : LocalizedString("Board: %s of %d"),
                                            OrdinalText(m_lastRunRank), cRuns);
            m_lastRunField.clear();
        }
        return;
    }
    case BoardCall::kReplay: {
        const auto it = m_downloads.find(int64_t(answer.tag));
        if (it == m_downloads.end())
            return;
        it->second.fDone = true;
        if (answer.IsSuccess())
            it->second.text = answer.body;
        else
            it->second.error = answer.error.empty() ? "failed" : answer.error;
        return;
    }
    }
}

// Frees the sending slot whatever the outcome, then takes one of four ways: accepted, refused for
// good, unreadable, or kept for a later try.
void BoardLink::SendAnswered(const BoardAnswer& answer, int64_t nowMs)
{
    const std::string entry = std::move(m_sendingEntry);
    // A moved-from string may still hold text, and a non-empty m_sendingEntry would block all
    // further sending.
    m_sendingEntry.clear();
    const bool fLastRace = !entry.empty() && entry == m_lastRaceEntry;
    // The worker has deleted the entry once the board answered for it for good.
    if (answer.IsSuccess()) {
        // One success ends the waiting, so the remaining runs follow without delay.
        m_retryMs = 0;
        m_nextTryMs = 0;
        if (fLastRace) {
            m_lastRunStatus =
                Formatted(answer.fBest ? LocalizedString("Board: %s, new best") : LocalizedString("Board: %s"),
                          OrdinalText(answer.rank));
            m_lastRunField = answer.field;
            m_lastRunRank = answer.rank;
            m_fLastRunBest = answer.fBest;
            // Its field's board gives the count, and the screens the new rank.
            const std::string key = StandingKey(answer.field, false);
            // Makes the standing count as never tried, so WantStanding asks at once although it
            // may be fresh; a request already in flight still holds it back.
            m_known[key].triedMs = -1;
            WantStanding(answer.field, false);
        }
        return;
    }
    if (answer.IsRefusedForGood()) {
        LogLine("the board refused a run (%s); it is not sent again", answer.error.c_str());
        if (fLastRace)
            m_lastRunStatus = Formatted(LocalizedString("Board: %s"), answer.RefusalWords());
        // No delay is set: the refusal concerns this run alone and the next may go right away.
        return;
    }
    if (answer.error == "unreadable") {
        // An entry that cannot be read can never be sent: it would only hold up the others.
        LogLine("an outbox entry cannot be read; it is dropped");
        m_outbox.Remove(entry);
        if (fLastRace)
            m_lastRunStatus = LocalizedString("Board: will send later");
        return;
    }
    // Kept for later: each failed try waits twice as long as the one before.
    m_retryMs = m_retryMs == 0 ? kFirstRetryMs : std::min(kLongestRetryMs, m_retryMs * 2);
    m_nextTryMs = nowMs + m_retryMs;
    // Compares with the very text RaceFinished sets, so the two strings must stay the same; any
    // other status is left as it is.
    if (!fLastRace && m_lastRunStatus == LocalizedString("Board: sending…")) {
        // The race just finished waits behind this one.
        m_lastRunStatus = LocalizedString("Board: will send later");
    } else if (fLastRace) {
        // A refusal that may pass, such as one for the token, shows the board's own words, while
        // the run stays in the outbox.
        if (answer.fAnswered && !answer.message.empty())
            m_lastRunStatus = Formatted(LocalizedString("Board: %s"), BoardWords(answer.message));
        else
            m_lastRunStatus = LocalizedString("Board: will send later");
    }
}
