// SPDX-License-Identifier: MIT
#include "board/BoardWorkers.h"

#include "sys/DurableFile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Keeps a set of child processes and exchanges framed requests and answers with them over pipes.
// Ask borrows an idle worker under the lock or queues for one, talks to it with the lock released,
// then locks again to give it back or replace it. Stop turns the queue away, waits for the
// borrowed workers to come back and only then ends them all. One condition variable serves both
// the queued requests and Stop.
extern char** environ;

namespace {

// Reads exactly cBytes before the deadline (steady clock, or none).
bool ReadAll(int fd, char* pbytes, size_t cBytes, const std::chrono::steady_clock::time_point* pdeadline,
             bool* pfTimedOut)
{
    while (cBytes > 0) {
        if (pdeadline != nullptr) {
            // The time left is worked out anew on each pass, so bytes that trickle in cannot
            // stretch the deadline. It is cut to whole milliseconds: with 0.6 ms left the count is
            // 0 and the read times out.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*pdeadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                *pfTimedOut = true;
                return false;
            }
            pollfd pfd = {fd, POLLIN, 0};
            const int ready = poll(&pfd, 1, int(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                *pfTimedOut = true;
                return false;
            }
        }
        const ssize_t got = read(fd, pbytes, cBytes);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the other end closed its pipe, so a frame cut off halfway fails here without
        // being marked as a timeout.
        if (got <= 0)
            return false;
        pbytes += got;
        cBytes -= size_t(got);
    }
    return true;
}

} // namespace

bool WriteFrame(int fd, const std::string& payload)
{
    const uint32_t size = uint32_t(payload.size());
    const char aheader[4] = {char(size & 0xff), char((size >> 8) & 0xff), char((size >> 16) & 0xff),
                             char((size >> 24) & 0xff)};
    return WriteAll(fd, aheader, sizeof aheader) && WriteAll(fd, payload.data(), payload.size());
}

bool ReadFrame(int fd, size_t maxBytes, int timeoutMs, std::string* ppayload, bool* pfTimedOut)
{
    bool fTimedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // One deadline covers header and payload together; a negative timeout waits without limit.
    const auto* pdeadline = timeoutMs >= 0 ? &deadline : nullptr;
    unsigned char aheader[4];
    bool fRead = ReadAll(fd, reinterpret_cast<char*>(aheader), sizeof aheader, pdeadline, &fTimedOut);
    if (fRead) {
        // The length is little-endian whatever the machine: bytes 44, 1, 0, 0 give 44 + 256 = 300.
        const size_t size =
            size_t(aheader[0]) | size_t(aheader[1]) << 8 | size_t(aheader[2]) << 16 | size_t(aheader[3]) << 24;
        // Checked before the resize, so a wild length allocates nothing. The payload then stays
        // unread and the stream is out of step, which is why Ask drops the worker after a failed
        // read.
        fRead = size <= maxBytes;
        if (fRead) {
            ppayload->resize(size);
            fRead = ReadAll(fd, &(*ppayload)[0], size, pdeadline, &fTimedOut);
        }
    }
    if (pfTimedOut != nullptr)
        *pfTimedOut = fTimedOut;
    return fRead;
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Spawn(Worker* pworker)
{
    int afdTo[2];
    int afdFrom[2];
    // Close-on-exec keeps these pipe ends out of workers spawned later; a stray copy of a write
    // end would hide the end of input from its reader. The dup2 copies on 0 and 1 do not inherit
    // the flag.
    if (pipe2(afdTo, O_CLOEXEC) != 0)
        return false;
    if (pipe2(afdFrom, O_CLOEXEC) != 0) {
        close(afdTo[0]);
        close(afdTo[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, afdTo[0], 0);
    posix_spawn_file_actions_adddup2(&actions, afdFrom[1], 1);
    std::vector<char*> argv;
    for (const std::string& arg : m_options.argv)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends, so that a worker's death shows up as end of file on
    // fdFrom.
    close(afdTo[0]);
    close(afdFrom[1]);
    if (rc != 0) {
        close(afdTo[1]);
        close(afdFrom[0]);
        return false;
    }
    pworker->pid = pid;
    pworker->fdTo = afdTo[1];
    pworker->fdFrom = afdFrom[0];
    return true;
}

void WorkerPool::End(Worker* pworker)
{
    if (pworker->fdTo >= 0)
        close(pworker->fdTo);
    if (pworker->fdFrom >= 0)
        close(pworker->fdFrom);
    if (pworker->pid > 0) {
        kill(pworker->pid, SIGKILL);
        // Waiting after the kill reaps the child, which would otherwise remain a zombie.
        while (waitpid(pworker->pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    *pworker = Worker();
}

bool WorkerPool::Start(const Options& options)
{
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_options = options;
    m_aworker.assign(size_t(std::max(1, options.cWorkers)), Worker());
    for (Worker& worker : m_aworker) {
        if (!Spawn(&worker)) {
            for (Worker& started : m_aworker)
                End(&started);
            return false;
        }
    }
    m_fStopped = false;
    return true;
}

void WorkerPool::Stop(bool fCutShort)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_fStopped = true;
    m_freed.notify_all();
    if (fCutShort) {
        for (Worker& worker : m_aworker) {
            if (worker.fBusy && worker.pid > 0)
                kill(worker.pid, SIGKILL);
        }
    }
    // A request being flown keeps its worker until it is answered.
    m_freed.wait(lock, [this] { return m_cBusy == 0; });
    for (Worker& worker : m_aworker)
        End(&worker);
    m_aworker.clear();
}

WorkerPool::Outcome WorkerPool::Ask(char kind, const std::string& data, nlohmann::json* panswer)
{
    Worker* pworker = nullptr;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_fStopped)
            return Outcome::kStopped;
        const auto free = [this]() -> Worker* {
            for (Worker& worker : m_aworker) {
                if (!worker.fBusy)
                    return &worker;
            }
            return nullptr;
        };
        pworker = free();
        if (pworker == nullptr) {
            // Only requests that found no idle worker count here: with 2 workers and a queue of 3,
            // a sixth request at once gets kBusy.
            if (m_cWaiting >= m_options.cQueueMax)
                return Outcome::kBusy;
            ++m_cWaiting;
            // The condition is tested again on each wake-up, since a newcomer may have taken the
            // freed worker first.
            m_freed.wait(lock, [&] { return m_fStopped || (pworker = free()) != nullptr; });
            --m_cWaiting;
            if (m_fStopped)
                return Outcome::kStopped;
        }
        // From here the worker belongs to this call. The pointer stays good without the lock
        // because Stop clears the list only once m_cBusy is 0.
        pworker->fBusy = true;
        ++m_cBusy;
    }

    std::string answer;
    bool fTimedOut = false;
    bool fOk = pworker->pid > 0 && WriteFrame(pworker->fdTo, std::string(1, kind) + data) &&
               ReadFrame(pworker->fdFrom, kWorkerFrameMax, m_options.timeoutMs, &answer, &fTimedOut);
    if (fOk) {
        *panswer = nlohmann::json::parse(answer, nullptr, false);
        fOk = panswer->is_object();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!fOk) {
        // A worker that hung, crashed or spoke nonsense is replaced.
        End(pworker);
        // If this spawn fails, the slot stays without a process; the next request to draw it fails
        // at the pid test and tries to spawn again.
        if (!m_fStopped)
            Spawn(pworker);
    }
    pworker->fBusy = false;
    --m_cBusy;
    m_freed.notify_all();
    return fOk ? Outcome::kAnswered : Outcome::kFailed;
}

int WorkerPool::QueueLength() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cWaiting;
}

int WorkerPool::Busy() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cBusy;
}
