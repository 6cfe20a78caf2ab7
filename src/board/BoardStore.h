// SPDX-License-Identifier: MIT
#pragma once

#include "board/BoardDatabase.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The board's schema version; Open() migrates an older database to it.
constexpr int kBoardSchemaVersion = 1;

struct BoardPlayer {
    int64_t id = 0;
    std::string name;
};

// One row of a board: a run and its place.
struct BoardRow {
    int64_t rank = 0;
    int64_t run = 0;
    std::string name;
    std::string field;
    int64_t ms = 0;
    std::vector<int64_t> splitsMs;
    int64_t submittedMs = 0;
    bool fReplay = false; // its replay is kept (the player's best on the field)
    int64_t parMs = 0;    // the field's par (0 while unknown or none)
};

struct BoardFieldInfo {
    std::string code;
    bool fKnown = false; // some run was ever stored on it
    int64_t parMs = 0;   // 0 while not flown or when the pilot found none
    std::vector<int64_t> parSplitsMs;
    bool fParNone = false;
};

struct SubmittedRun {
    int64_t run = 0;
    int64_t rank = 0;
    bool fBest = false;
};

struct StoredReplay {
    std::string bytes;
    std::string field;
    std::string name;
};

struct ParWanted {
    std::string code;
};

// Everything the board keeps, in SQLite or PostgreSQL, through a small
// pool of connections (one statement on a connection at a time).
class BoardStore {
public:
    // Opens cConnections connections and migrates the schema. Throws SqlError.
    void Open(const std::string& target, int cConnections);
    void Close();
    bool IsPostgres() const { return m_fPostgres; }

    // False when the name (or one that looks the same) is taken.
    bool RegisterPlayer(const std::string& name, const std::string& key, const std::string& tokenHash, int64_t nowMs,
                        BoardPlayer* pplayer);
    bool RenamePlayer(int64_t playerId, const std::string& name, const std::string& key);
    bool PlayerByToken(const std::string& tokenHash, BoardPlayer* pplayer);

    // Stores a verified run: the player's new best keeps its replay, an
    // older best becomes a time only. *presult gets its id and the rank of
    // the player's best on the field afterwards.
    void SubmitRun(int64_t playerId, const std::string& field, uint32_t seed, const std::string& density, int64_t ms,
                   const std::vector<int64_t>& splitsMs, const std::string& replay, int64_t nowMs,
                   SubmittedRun* presult);

    BoardFieldInfo FieldInfo(const std::string& field);
    // The top cTop bests and, with aroundKey, cAround rows each side of that player's.
    std::vector<BoardRow> FieldBoard(const std::string& field, int cTop, const std::string& aroundKey, int cAround);
    // Each player's best of the runs on the field submitted in [fromMs, toMs).
    std::vector<BoardRow> DailyBoard(const std::string& field, int64_t fromMs, int64_t toMs, int cTop,
                                     const std::string& aroundKey, int cAround);
    bool ReplayOf(int64_t run, StoredReplay* preplay);
    // The player's best on every field, with ranks; false for no such player.
    bool PlayerBests(const std::string& key, std::string* pname, std::vector<BoardRow>* prows);
    // The fields whose record changed last, newest first.
    std::vector<BoardRow> NewestRecords(int cRecords);

    // A field that has runs but no par yet, claimed for one flight (a claim
    // older than staleMs counts as abandoned). False when none waits.
    bool ClaimFieldForPar(int64_t nowMs, int64_t staleMs, ParWanted* pwanted);
    // parMs 0: the pilot found no par.
    void StorePar(const std::string& field, int64_t parMs, const std::vector<int64_t>& splitsMs);

    void Ping();
    double SecondsInStatements();

private:
    class Lease;
    BoardDatabase* Acquire();
    void Release(BoardDatabase* pdb);
    void Migrate(BoardDatabase* pdb);
    std::vector<BoardRow> RowsAround(BoardDatabase* pdb, const std::string& field, const std::string& aroundKey,
                                     int cAround);

    std::vector<std::unique_ptr<BoardDatabase>> m_adb;
    std::vector<BoardDatabase*> m_apdbFree;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    bool m_fPostgres = false;
};

// "[1,2,3]" and back.
std::string SplitsToText(const std::vector<int64_t>& splitsMs);
std::vector<int64_t> SplitsFromText(const std::string& text);
