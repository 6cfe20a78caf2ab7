// SPDX-License-Identifier: MIT
#include "board/BoardServer.h"

#include "board/BoardService.h"
#include "board/BoardWorkers.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <sys/socket.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

int s_afdStop[2] = {-1, -1};

void OnStopSignal(int)
{
    const char byte = 1;
    const ssize_t written = write(s_afdStop[1], &byte, 1);
    (void)written;
}

// A request path in a log line: control characters and non-ASCII bytes as
// escapes, so that no request can forge or break a line.
std::string LoggedText(const std::string& text)
{
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
            out += char(c);
        } else {
            char aescape[8];
            std::snprintf(aescape, sizeof aescape, "\\x%02x", c);
            out += aescape;
        }
    }
    return out;
}

std::string ClientAddress(const httplib::Request& req, bool fTrustForwardedFor)
{
    if (fTrustForwardedFor && req.has_header("X-Forwarded-For")) {
        const std::string chain = req.get_header_value("X-Forwarded-For");
        const size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        while (!last.empty() && last.front() == ' ')
            last.erase(0, 1);
        if (!last.empty() && last.size() < 64)
            return last;
    }
    return req.remote_addr;
}

void LogLine(const std::string& address, const std::string& method, const std::string& path, int status, double ms,
             const std::string& refusal)
{
    std::fprintf(stderr, "%s \"%s %s\" %d %.1fms%s%s\n", LoggedText(address).c_str(), LoggedText(method).c_str(),
                 LoggedText(path).c_str(), status, ms, refusal.empty() ? "" : " refused ", refusal.c_str());
}

// The split times in a worker's answer; none when it sent none.
std::vector<int64_t> SplitsOfAnswer(const nlohmann::json& answer)
{
    if (answer.contains("splits_ms") && answer["splits_ms"].is_array())
        return answer["splits_ms"].get<std::vector<int64_t>>();
    return {};
}

// A refusal the server makes before the board's own handling sees the
// request: the same JSON error, headers, metrics and log line.
void Refuse(int status, const std::string& code, const std::string& message, const std::string& address,
            const httplib::Request& req, BoardMetrics* pmetrics, httplib::Response* pres)
{
    pres->status = status;
    pres->set_content(nlohmann::json{{"error", code}, {"message", message}}.dump() + "\n",
                      "application/json; charset=utf-8");
    for (const auto& header : BoardSecurityHeaders())
        pres->set_header(header.first, header.second);
    pmetrics->CountRequest("other", status);
    LogLine(address, req.method, req.path, status, 0.0, code);
}

// Flies the par pilot over each field that has runs but no par, one at a
// time, off the request path.
class ParFlights {
public:
    ParFlights(BoardStore* pstore, WorkerPool* ppool)
        : m_pstore(pstore),
          m_ppool(ppool)
    {}
    void Start()
    {
        m_thread = std::thread([this] { Loop(); });
    }
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fStop = true;
        }
        m_wake.notify_all();
        m_ppool->Stop(true);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Loop()
    {
        // A claim not settled in this long was left by a board that stopped mid-flight.
        constexpr int64_t kStaleMs = 10 * 60 * 1000;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_fStop; });
                if (m_fStop)
                    return;
            }
            try {
                const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count();
                ParWanted wanted;
                if (!m_pstore->ClaimFieldForPar(nowMs, kStaleMs, &wanted))
                    continue;
                nlohmann::json answer;
                const auto started = std::chrono::steady_clock::now();
                if (m_ppool->Ask(kWorkerPar, wanted.code, &answer) != WorkerPool::Outcome::kAnswered)
                    continue;
                const bool fFinished = answer.value("finished", false);
                const int64_t parMs = fFinished ? answer.value("ms", int64_t(0)) : 0;
                m_pstore->StorePar(wanted.code, parMs, SplitsOfAnswer(answer));
                std::fprintf(stderr, "par of field %s: %lld ms (flown in %.1f s)\n", wanted.code.c_str(),
                             (long long)parMs,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            } catch (const std::exception& error) {
                std::fprintf(stderr, "par flights: %s\n", error.what());
            }
        }
    }

    BoardStore* m_pstore;
    WorkerPool* m_ppool;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_fStop = false;
};

RunVerdict AskVerification(WorkerPool* ppool, const std::string& text)
{
    RunVerdict verdict;
    nlohmann::json answer;
    switch (ppool->Ask(kWorkerVerify, text, &answer)) {
    case WorkerPool::Outcome::kAnswered:
        break;
    case WorkerPool::Outcome::kBusy:
        verdict.status = 503;
        verdict.error = "busy";
        verdict.message = "every verifier is busy; send the run again in a few seconds";
        verdict.retryAfterSeconds = 5;
        return verdict;
    case WorkerPool::Outcome::kStopped:
        verdict.status = 503;
        verdict.error = "stopping";
        verdict.message = "the board is stopping; send the run again in a minute";
        verdict.retryAfterSeconds = 60;
        return verdict;
    case WorkerPool::Outcome::kFailed:
        // The caps keep any replay to about a second of flight, so a
        // verifier that takes far longer or dies met a replay built to hurt it.
        verdict.status = 422;
        verdict.error = "unverifiable";
        verdict.message = "the run could not be verified";
        return verdict;
    }
    verdict.fAccepted = answer.value("accepted", false);
    verdict.status = answer.value("status", 422);
    verdict.error = answer.value("error", std::string());
    verdict.message = answer.value("message", std::string());
    verdict.seed = answer.value("seed", uint32_t(0));
    verdict.field = answer.value("field", std::string());
    verdict.density = answer.value("density", std::string());
    verdict.ms = answer.value("ms", int64_t(0));
    verdict.splitsMs = SplitsOfAnswer(answer);
    return verdict;
}

} // namespace

int RunBoardServer(const BoardServerOptions& options)
{
    std::signal(SIGPIPE, SIG_IGN);
    // One malloc arena per thread would keep hundreds of mostly empty
    // arenas resident under many clients; a few serve them as fast.
    mallopt(M_ARENA_MAX, 4);
    if (pipe2(s_afdStop, O_CLOEXEC) != 0) {
        std::perror("vortlane-board: pipe");
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    WorkerPool verifiers;
    WorkerPool::Options poolOptions;
    poolOptions.argv = {options.workerProgram, "--worker"};
    poolOptions.cWorkers = options.cWorkers;
    poolOptions.cQueueMax = options.cQueueMax;
    poolOptions.timeoutMs = options.verifyTimeoutMs;
    WorkerPool pilots;
    WorkerPool::Options pilotOptions = poolOptions;
    pilotOptions.cWorkers = 1;
    pilotOptions.cQueueMax = 0;
    pilotOptions.timeoutMs = 180000;
    if (!verifiers.Start(poolOptions) || !pilots.Start(pilotOptions)) {
        std::fprintf(stderr, "vortlane-board: cannot start the verification workers (%s)\n",
                     options.workerProgram.c_str());
        return 1;
    }

    BoardStore store;
    try {
        // A statement takes well under a millisecond: a few connections serve
        // every thread, and each SQLite connection keeps its own page cache.
        store.Open(options.database, std::min(options.cThreads, 8));
    } catch (const SqlError& error) {
        std::fprintf(stderr, "vortlane-board: %s\n", error.what());
        return 1;
    }

    BoardMetrics metrics;
    metrics.queueLength = [&verifiers] { return verifiers.QueueLength(); };
    metrics.workersBusy = [&verifiers] { return verifiers.Busy(); };
    metrics.databaseSeconds = [&store] { return store.SecondsInStatements(); };
    BoardService service(
        &store, [&verifiers](const std::string& text) { return AskVerification(&verifiers, text); }, options.limits,
        &metrics);

    httplib::Server server;
    const int cThreads = options.cThreads;
    server.new_task_queue = [cThreads] { return new httplib::ThreadPool(size_t(cThreads)); };
    server.set_payload_max_length(kBoardBodyMax);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(100);
    // Small answers go out at once instead of waiting on the client's delayed ACK.
    server.set_tcp_nodelay(true);
    // SO_REUSEADDR alone: the library's default also sets SO_REUSEPORT,
    // with which a second board on the same port would start and silently
    // share its connections.
    std::atomic<int> listenFd{-1};
    server.set_socket_options([&listenFd](int fd) {
        const int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd = fd;
    });
    const bool fTrustForwardedFor = options.fTrustForwardedFor;

    const auto answer = [&service, fTrustForwardedFor](const httplib::Request& req, httplib::Response& res,
                                                       std::string body) {
        const auto started = std::chrono::steady_clock::now();
        BoardRequest request;
        request.method = req.method;
        request.path = req.path;
        for (const auto& param : req.params)
            request.query.emplace(param.first, param.second);
        for (const auto& header : req.headers) {
            std::string name = header.first;
            for (char& c : name)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            request.headers.emplace(name, header.second);
        }
        request.body = std::move(body);
        request.remoteAddr = ClientAddress(req, fTrustForwardedFor);
        const BoardResponse response = service.Handle(request);
        res.status = response.status;
        for (const auto& header : response.headers)
            res.set_header(header.first, header.second);
        res.set_content(response.body, response.contentType);
        // The rest of an oversized body is not read: the connection cannot go on.
        if (response.status == 413)
            res.set_header("Connection", "close");
        LogLine(request.remoteAddr, req.method, req.path, response.status,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(),
                response.refusal);
    };
    const httplib::Server::Handler handle = [&answer](const httplib::Request& req, httplib::Response& res) {
        answer(req, res, req.body);
    };
    // Bodies are read here, whatever their Content-Type says: the library
    // would cap a body sent as a form (curl's default) at 8 KiB and parse it.
    const httplib::Server::HandlerWithContentReader handleBody =
        [&answer, &metrics, fTrustForwardedFor](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& read) {
            std::string body;
            const bool fRead = read([&body](const char* pdata, size_t cBytes) {
                body.append(pdata, cBytes);
                return body.size() <= kBoardBodyMax;
            });
            if (fRead) {
                answer(req, res, std::move(body));
                return;
            }
            // Over the cap (by its Content-Length or as it came), or cut off:
            // nothing of it is handled, and the connection cannot go on.
            const bool fTooLarge =
                body.size() > kBoardBodyMax ||
                std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10) > kBoardBodyMax;
            res.status = fTooLarge ? 413 : 400;
            Refuse(res.status, fTooLarge ? "too_large" : "bad_request",
                   fTooLarge ? "a request body is at most 256 KiB" : "the request body could not be read",
                   ClientAddress(req, fTrustForwardedFor), req, &metrics, &res);
            res.set_header("Connection", "close");
        };
    // Any path, even one with line breaks in it: the board's own routes decide.
    static const char* const kAnyPath = "[\\s\\S]*";
    server.Get(kAnyPath, handle);
    server.Post(kAnyPath, handleBody);
    server.Patch(kAnyPath, handleBody);
    server.Put(kAnyPath, handleBody);
    server.Delete(kAnyPath, handleBody);
    server.Options(kAnyPath, handle);
    // What the HTTP library refuses itself (a body over the limit, a
    // request it cannot read) still gets a JSON error and a log line.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [&metrics, fTrustForwardedFor](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            const std::string code = res.status == 413   ? "too_large"
                                     : res.status == 414 ? "uri_too_long"
                                     : res.status == 404 ? "not_found"
                                                         : "bad_request";
            Refuse(res.status, code,
                   res.status == 413 ? "a request body is at most 256 KiB" : "the request was not understood",
                   ClientAddress(req, fTrustForwardedFor), req, &metrics, &res);
            return httplib::Server::HandlerResponse::Handled;
        }));

    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
    } else if (!server.bind_to_port(options.host, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "vortlane-board: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    // The library listens with a backlog of 5, so a burst of new clients
    // would wait a second each for their SYN to be sent again.
    if (listenFd >= 0)
        listen(listenFd, SOMAXCONN);
    ParFlights parFlights(&store, &pilots);
    parFlights.Start();

    std::thread stopper([&server] {
        char byte = 0;
        while (read(s_afdStop[0], &byte, 1) < 0 && errno == EINTR) {
        }
        std::fprintf(stderr, "stopping: finishing the requests in flight\n");
        server.stop();
    });
    const std::string shownHost = options.host.find(':') != std::string::npos ? "[" + options.host + "]" : options.host;
    std::printf("vortlane-board listening on http://%s:%d/ (database %s)\n", shownHost.c_str(), port,
                store.IsPostgres() ? "PostgreSQL" : options.database.c_str());
    std::fflush(stdout);
    const bool fListened = server.listen_after_bind();
    // listen_after_bind returns once every request in flight is answered.
    OnStopSignal(0);
    stopper.join();
    parFlights.Stop();
    verifiers.Stop();
    store.Close();
    std::fprintf(stderr, "stopped: database closed\n");
    return fListened ? 0 : 1;
}
