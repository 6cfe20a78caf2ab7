// SPDX-License-Identifier: MIT
#pragma once

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

// Verification and par flights run in worker processes: the world keeps
// class-wide state, so one process can fly only one race at a time, and a
// worker that crashes or hangs takes no request but its own with it. A
// worker is this program again (`--worker`), started with posix_spawn, so
// it never inherits the server's threads; it reads framed requests on its
// standard input and answers each on its standard output.

// A frame: four bytes of length (little-endian), then that many bytes.
bool WriteFrame(int fd, const std::string& payload);
// False at the end of the stream or past maxBytes. With a timeout (ms,
// -1: none), false when it passes first; *pfTimedOut says which.
bool ReadFrame(int fd, size_t maxBytes, int timeoutMs, std::string* ppayload, bool* pfTimedOut = nullptr);

// The requests: 'V' and the replay text, 'P' and a field code.
constexpr char kWorkerVerify = 'V';
constexpr char kWorkerPar = 'P';
// The longest answer or request a worker frame carries.
constexpr size_t kWorkerFrameMax = 1u << 20;

class WorkerPool {
public:
    struct Options {
        std::vector<std::string> argv; // the worker's command line
        int cWorkers = 1;
        int cQueueMax = 4; // requests waiting for a worker beyond those being flown
        int timeoutMs = 10000;
    };
    enum class Outcome { kAnswered, kBusy, kFailed, kStopped };

    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool Start(const Options& options);
    // Ends every worker; requests waiting get kStopped. Requests being
    // flown finish first, unless fCutShort (their callers get kFailed).
    void Stop(bool fCutShort = false);
    // Hands the request to a free worker (waiting for one while the queue
    // has room) and returns its answer.
    Outcome Ask(char kind, const std::string& data, nlohmann::json* panswer);
    int QueueLength() const;
    int Busy() const;

private:
    struct Worker {
        pid_t pid = -1;
        int fdTo = -1;
        int fdFrom = -1;
        bool fBusy = false;
    };
    bool Spawn(Worker* pworker);
    static void End(Worker* pworker);

    Options m_options;
    std::vector<Worker> m_aworker;
    mutable std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_cWaiting = 0;
    int m_cBusy = 0;
    bool m_fStopped = true;
};
