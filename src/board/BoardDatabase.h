// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;
struct pg_conn;

// One value going into or coming out of a statement.
struct SqlValue {
    enum class Kind { kNull, kInt, kText, kBlob };
    Kind kind = Kind::kNull;
    int64_t i = 0;
    std::string s; // text or blob bytes

    static SqlValue Int(int64_t value);
    static SqlValue Text(std::string value);
    static SqlValue Blob(std::string value);
    bool IsNull() const { return kind == Kind::kNull; }
};
typedef std::vector<SqlValue> SqlRow;

// A statement that failed. fUnavailable: the database cannot take writes
// (full, read-only, gone) or did not answer; the request gets a 503.
// fConflict: a unique key already held (two writers raced for one name).
struct SqlError : std::runtime_error {
    SqlError(const std::string& what, bool fBusyOrUnavailable, bool fUniqueConflict = false)
        : std::runtime_error(what),
          fUnavailable(fBusyOrUnavailable),
          fConflict(fUniqueConflict)
    {}
    bool fUnavailable;
    bool fConflict;
};

// One connection to the board's database, SQLite or PostgreSQL. The
// statements are the same text for both: parameters are written $1, $2, ...
// in the order they first appear, which both read the same way. Values are
// always bound, never spliced into the text.
class BoardDatabase {
public:
    // A libpq connection string ("postgresql://...", "postgres://..." or
    // "key=value ...") opens PostgreSQL; anything else is an SQLite file (or
    // a "file:" URI).
    static bool IsPostgresTarget(const std::string& target);
    BoardDatabase() = default;
    ~BoardDatabase();
    BoardDatabase(const BoardDatabase&) = delete;
    BoardDatabase& operator=(const BoardDatabase&) = delete;

    // Throws SqlError when it cannot open.
    void Open(const std::string& target);
    void Close();
    bool IsPostgres() const { return m_ppg != nullptr; }

    // Runs one statement; its rows, if any. Throws SqlError.
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Rows the last INSERT, UPDATE or DELETE changed.
    int64_t Changes() const { return m_cChanged; }
    // Several statements without parameters (the schema).
    void ExecScript(const std::string& sql);

    // A write transaction: SQLite takes its write lock at once, so two
    // writers never deadlock upgrading a read lock.
    void Begin();
    void Commit();
    void Rollback();

    // Total time spent in statements, for the metrics.
    double SecondsInStatements() const { return double(m_usInStatements.load()) / 1e6; }

private:
    std::vector<SqlRow> QuerySqlite(const std::string& sql, const std::vector<SqlValue>& params);
    std::vector<SqlRow> QueryPostgres(const std::string& sql, const std::vector<SqlValue>& params);

    sqlite3* m_psqlite = nullptr;
    pg_conn* m_ppg = nullptr;
    std::string m_target;
    int64_t m_cChanged = 0;
    std::atomic<int64_t> m_usInStatements{0};
};

// Runs the rest of a scope inside a transaction; rolled back unless
// Commit() was called.
class SqlTransaction {
public:
    explicit SqlTransaction(BoardDatabase* pdb)
        : m_pdb(pdb)
    {
        m_pdb->Begin();
    }
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void Commit();

private:
    BoardDatabase* m_pdb;
    bool m_fDone = false;
};
