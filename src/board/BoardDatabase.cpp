// SPDX-License-Identifier: MIT
#include "board/BoardDatabase.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <memory>

// Runs SQL on either SQLite or PostgreSQL behind one interface. Open picks the backend from the
// target string and sets one of two handles; Query and ExecScript then branch on which handle is
// set and throw SqlError when neither is. Query carries parameters and results as SqlValue, while
// ExecScript runs plain text without parameters. Both add their running time to one counter.
// SqlTransaction rolls back on destruction unless its Commit succeeded.
SqlValue SqlValue::Int(int64_t value)
{
    SqlValue v;
    v.kind = Kind::kInt;
    v.i = value;
    return v;
}

SqlValue SqlValue::Text(std::string value)
{
    SqlValue v;
    v.kind = Kind::kText;
    v.s = std::move(value);
    return v;
}

SqlValue SqlValue::Blob(std::string value)
{
    SqlValue v;
    v.kind = Kind::kBlob;
    v.s = std::move(value);
    return v;
}

namespace {

// Adds its lifetime in microseconds to the total from the destructor, so a statement that throws
// is counted too. The total must outlive it.
class StatementClock {
public:
    explicit StatementClock(std::atomic<int64_t>* ptotal)
        : m_ptotal(ptotal),
          m_start(std::chrono::steady_clock::now())
    {}
    ~StatementClock()
    {
        *m_ptotal +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::atomic<int64_t>* m_ptotal;
    std::chrono::steady_clock::time_point m_start;
};

bool IsSqliteUnavailable(int code)
{
    // Open turns extended codes on, and their low byte holds the primary one: SQLITE_IOERR_READ is
    // 266, and 266 & 0xff is 10, SQLITE_IOERR.
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_READONLY || primary == SQLITE_BUSY || primary == SQLITE_LOCKED ||
           primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

struct PgResultFree {
    void operator()(PGresult* presult) const { PQclear(presult); }
};
typedef std::unique_ptr<PGresult, PgResultFree> PgResultPtr;

// The bytes of a bytea column in the text form PostgreSQL sends ("\x" and hex).
std::string PgBytea(const char* ptext)
{
    size_t cBytes = 0;
    unsigned char* pbytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(ptext), &cBytes);
    if (pbytes == nullptr)
        return "";
    std::string bytes(reinterpret_cast<const char*>(pbytes), cBytes);
    PQfreemem(pbytes);
    return bytes;
}

} // namespace

bool BoardDatabase::IsPostgresTarget(const std::string& target)
{
    if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
        return true;
    // "host=... dbname=...": the string starts with a keyword and '='.
    const size_t equals = target.find('=');
    // The first character outside a-z and _ must be the '=': "host=db" has both at 4 and passes,
    // while "file:board.db?mode=ro" has ':' at 4 and '=' at 18 and goes to SQLite.
    return equals != std::string::npos && equals > 0 &&
           target.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", 0) == equals;
}

BoardDatabase::~BoardDatabase() { Close(); }

void BoardDatabase::Open(const std::string& target)
{
    // Closing first keeps at most one handle set, which the branches in Query and ExecScript rely
    // on.
    Close();
    m_target = target;
    if (IsPostgresTarget(target)) {
        m_ppg = PQconnectdb(target.c_str());
        if (PQstatus(m_ppg) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(m_ppg);
            PQfinish(m_ppg);
            m_ppg = nullptr;
            throw SqlError("cannot connect to PostgreSQL: " + why, true);
        }
        // Short answers and no notices on stderr.
        PQsetNoticeProcessor(
            m_ppg, [](void*, const char*) {}, nullptr);
        return;
    }
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(target.c_str(), &m_psqlite, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it holds the message and
        // still has to be closed.
        const std::string why = m_psqlite ? sqlite3_errmsg(m_psqlite) : sqlite3_errstr(rc);
        sqlite3_close(m_psqlite);
        m_psqlite = nullptr;
        throw SqlError("cannot open " + target + ": " + why, true);
    }
    // Without extended codes a step would report plain SQLITE_CONSTRAINT, and QuerySqlite could
    // not tell a duplicate key from other broken constraints.
    sqlite3_extended_result_codes(m_psqlite, 1);
    // Writers from other connections wait their turn instead of failing.
    sqlite3_busy_timeout(m_psqlite, 5000);
    ExecScript("PRAGMA foreign_keys = ON;");
    // WAL: readers never wait for the writer, and a killed process leaves
    // a database that opens with every committed run in it. NORMAL sync
    // in WAL mode still never corrupts; FULL also keeps the last commits
    // through a power cut, which a board of verified runs wants.
    if (sqlite3_db_readonly(m_psqlite, "main") == 0) {
        std::vector<SqlRow> rows = Query("PRAGMA journal_mode = WAL");
        (void)rows;
        ExecScript("PRAGMA synchronous = FULL;");
    }
}

void BoardDatabase::Close()
{
    if (m_psqlite != nullptr) {
        sqlite3_close_v2(m_psqlite);
        m_psqlite = nullptr;
    }
    if (m_ppg != nullptr) {
        PQfinish(m_ppg);
        m_ppg = nullptr;
    }
}

std::vector<SqlRow> BoardDatabase::Query(const std::string& sql, const std::vector<SqlValue>& params)
{
    StatementClock clock(&m_usInStatements);
    if (m_ppg != nullptr)
        return QueryPostgres(sql, params);
    if (m_psqlite == nullptr)
        throw SqlError("the database is closed", true);
    return QuerySqlite(sql, params);
}

// Compiles, binds, steps and collects. m_cChanged is set only at the end, so a statement that
// throws leaves the earlier count.
std::vector<SqlRow> BoardDatabase::QuerySqlite(const std::string& sql, const std::vector<SqlValue>& params)
{
    sqlite3_stmt* pstmt = nullptr;
    // Only the first statement in sql is compiled; several at once belong in ExecScript.
    int rc = sqlite3_prepare_v2(m_psqlite, sql.c_str(), int(sql.size()), &pstmt, nullptr);
    if (rc != SQLITE_OK)
        throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(m_psqlite), IsSqliteUnavailable(rc));
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> pstatement(pstmt, sqlite3_finalize);
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue& value = params[i];
        const int index = int(i) + 1;
        switch (value.kind) {
        case SqlValue::Kind::kNull:
            rc = sqlite3_bind_null(pstmt, index);
            break;
        case SqlValue::Kind::kInt:
            rc = sqlite3_bind_int64(pstmt, index, value.i);
            break;
        case SqlValue::Kind::kText:
            rc = sqlite3_bind_text(pstmt, index, value.s.data(), int(value.s.size()), SQLITE_TRANSIENT);
            break;
        case SqlValue::Kind::kBlob:
            // An empty string still has a non-null data(), so an empty blob is bound as a blob of
            // no bytes and not as NULL.
            rc = sqlite3_bind_blob(pstmt, index, value.s.data(), int(value.s.size()), SQLITE_TRANSIENT);
            break;
        }
        if (rc != SQLITE_OK)
            throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(m_psqlite), false);
    }
    std::vector<SqlRow> rows;
    for (;;) {
        rc = sqlite3_step(pstmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(m_psqlite), IsSqliteUnavailable(rc),
                           rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY);
        const int cColumns = sqlite3_column_count(pstmt);
        SqlRow row{size_t(cColumns)};
        for (int c = 0; c < cColumns; ++c) {
            switch (sqlite3_column_type(pstmt, c)) {
            case SQLITE_NULL:
                break;
            case SQLITE_INTEGER:
                row[size_t(c)] = SqlValue::Int(sqlite3_column_int64(pstmt, c));
                break;
            case SQLITE_BLOB: {
                const void* pbytes = sqlite3_column_blob(pstmt, c);
                const int cBytes = sqlite3_column_bytes(pstmt, c);
                row[size_t(c)] = SqlValue::Blob(pbytes ? std::string(static_cast<const char*>(pbytes), size_t(cBytes))
                                                       : std::string());
                break;
            }
            // Text and floating-point columns both end here; SQLite converts a number to text. The
            // text is fetched before its size, because that conversion can change the size.
            default: {
                const unsigned char* ptext = sqlite3_column_text(pstmt, c);
                const int cBytes = sqlite3_column_bytes(pstmt, c);
                row[size_t(c)] = SqlValue::Text(
                    ptext ? std::string(reinterpret_cast<const char*>(ptext), size_t(cBytes)) : std::string());
                break;
            }
            }
        }
        rows.push_back(std::move(row));
    }
    m_cChanged = sqlite3_changes64(m_psqlite);
    return rows;
}

std::vector<SqlRow> BoardDatabase::QueryPostgres(const std::string& sql, const std::vector<SqlValue>& params)
{
    // Owns the digits that values points to. It has its full size from the start, so no string
    // moves before PQexecParams has read it.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        const SqlValue& value = params[i];
        switch (value.kind) {
        case SqlValue::Kind::kNull:
            break;
        case SqlValue::Kind::kInt:
            texts[i] = std::to_string(value.i);
            values[i] = texts[i].c_str();
            break;
        case SqlValue::Kind::kText:
            values[i] = value.s.c_str();
            break;
        case SqlValue::Kind::kBlob:
            values[i] = value.s.data();
            lengths[i] = int(value.s.size());
            formats[i] = 1; // binary: the bytes as they are
            break;
        }
    }
    // The server infers the parameter types from the statement, and the last 0 asks for results as
    // text, which the row loop parses.
    PgResultPtr presult(PQexecParams(m_ppg, sql.c_str(), int(params.size()), nullptr, values.data(), lengths.data(),
                                     formats.data(), 0));
    const ExecStatusType status = presult ? PQresultStatus(presult.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string why = PQerrorMessage(m_ppg);
        const char* psqlstate = presult ? PQresultErrorField(presult.get(), PG_DIAG_SQLSTATE) : nullptr;
        // Empty when libpq itself made the error, so then only the connection's state counts.
        // 40001 and 40P01, a serialization failure and a deadlock, count as unavailable too: the
        // transaction can succeed when run again.
        const std::string state = psqlstate ? psqlstate : "";
        // Class 08 (connection), 53 (resources: disk full), 57 (shut down),
        // 25006 (read-only transaction): the database cannot serve now.
        const bool fUnavailable = PQstatus(m_ppg) != CONNECTION_OK || state.rfind("08", 0) == 0 ||
                                  state.rfind("53", 0) == 0 || state.rfind("57", 0) == 0 || state == "25006" ||
                                  state == "40001" || state == "40P01";
        // Tries to reconnect for later statements; the failed one is still reported and not
        // repeated.
        if (PQstatus(m_ppg) != CONNECTION_OK)
            PQreset(m_ppg);
        throw SqlError("PostgreSQL: " + why, fUnavailable, state == "23505");
    }
    // The count comes as text and is empty for commands such as CREATE TABLE, which gives 0.
    const char* pchanged = PQcmdTuples(presult.get());
    m_cChanged = (pchanged && *pchanged) ? std::atoll(pchanged) : 0;
    std::vector<SqlRow> rows;
    const int cRows = PQntuples(presult.get());
    const int cColumns = PQnfields(presult.get());
    rows.reserve(size_t(cRows));
    for (int r = 0; r < cRows; ++r) {
        SqlRow row{size_t(cColumns)};
        for (int c = 0; c < cColumns; ++c) {
            if (PQgetisnull(presult.get(), r, c))
                continue;
            const char* ptext = PQgetvalue(presult.get(), r, c);
            // The oid picks the kind: bool arrives as t or f and becomes 1 or 0, and a type not
            // listed, such as numeric, stays text.
            const Oid type = PQftype(presult.get(), c);
            // The built-in type oids: int8, int4, int2, bool, bytea.
            if (type == 20 || type == 23 || type == 21)
                row[size_t(c)] = SqlValue::Int(std::atoll(ptext));
            else if (type == 16)
                row[size_t(c)] = SqlValue::Int(ptext[0] == 't' ? 1 : 0);
            else if (type == 17)
                row[size_t(c)] = SqlValue::Blob(PgBytea(ptext));
            else
                row[size_t(c)] = SqlValue::Text(ptext);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Rows are dropped. On PostgreSQL several statements in one string run as one transaction unless
// the string has its own BEGIN or COMMIT; SQLite commits each by itself when no transaction is
// open.
void BoardDatabase::ExecScript(const std::string& sql)
{
    StatementClock clock(&m_usInStatements);
    if (m_ppg != nullptr) {
        PgResultPtr presult(PQexec(m_ppg, sql.c_str()));
        const ExecStatusType status = presult ? PQresultStatus(presult.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw SqlError(std::string("PostgreSQL: ") + PQerrorMessage(m_ppg), PQstatus(m_ppg) != CONNECTION_OK);
        return;
    }
    if (m_psqlite == nullptr)
        throw SqlError("the database is closed", true);
    char* perror = nullptr;
    const int rc = sqlite3_exec(m_psqlite, sql.c_str(), nullptr, nullptr, &perror);
    if (rc != SQLITE_OK) {
        // Copied before sqlite3_free releases the buffer; sqlite3_errstr stands in when there is
        // no message.
        const std::string why = perror ? perror : sqlite3_errstr(rc);
        sqlite3_free(perror);
        throw SqlError("SQLite: " + why, IsSqliteUnavailable(rc));
    }
}

// IMMEDIATE takes SQLite's write lock at the start, waiting up to the 5000 ms busy timeout, so a
// transaction that reads first does not meet SQLITE_BUSY halfway when it starts to write.
void BoardDatabase::Begin() { ExecScript(m_ppg != nullptr ? "BEGIN" : "BEGIN IMMEDIATE"); }

void BoardDatabase::Commit() { ExecScript("COMMIT"); }

void BoardDatabase::Rollback()
{
    // The SqlTransaction destructor calls this, and an exception leaving a destructor ends the
    // program, so SqlError stops here.
    try {
        ExecScript("ROLLBACK");
    } catch (const SqlError&) {
        // Nothing was open any more (SQLite rolls back by itself on some errors).
    }
}

SqlTransaction::~SqlTransaction()
{
    if (!m_fDone)
        m_pdb->Rollback();
}

void SqlTransaction::Commit()
{
    m_pdb->Commit();
    // Reached only when COMMIT succeeded: if it throws, m_fDone stays false and the destructor
    // rolls back.
    m_fDone = true;
}
