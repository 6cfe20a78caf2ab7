// SPDX-License-Identifier: MIT
#pragma once

#include "race/Replay.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

// A real vortlane-board on a free loopback port, its log kept in a file.
class BoardProcess {
public:
    BoardProcess() = default;
    ~BoardProcess();
    BoardProcess(const BoardProcess&) = delete;
    BoardProcess& operator=(const BoardProcess&) = delete;

    // database: an SQLite file or a PostgreSQL connection string.
    bool Start(const std::string& database, const std::string& logPath, const std::vector<std::string>& extraArgs = {});
    // SIGTERM, then waits; the exit status (-1 when a signal ended it).
    int Stop();
    void Kill();
    pid_t Pid() const { return m_pid; }
    int Port() const { return m_port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // A client with short timeouts and no proxy.
    std::unique_ptr<httplib::Client> Client() const;

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

// The vortlane-board the tests run (VL_BOARD_PROGRAM).
std::string BoardProgram();

// The par pilot's flight over a field, as a recording; empty when it did
// not finish.
Replay PilotReplay(const char* code);
// The same field and pilot inputs after standing still for a while at the
// start, flown again for its own result: a slower, real run (false when
// no delay tried still finishes).
bool SlowerReplay(const Replay& fast, Replay* pslow);
// Flies a recording and gives it the result the flight reached.
void SetResultByFlying(Replay* preplay);

// A JSON object body, or an empty object for anything else.
nlohmann::json BodyJson(const httplib::Result& result);
