// SPDX-License-Identifier: MIT
#include "board/BoardProcess.h"

#include "pilot/ReplayDriver.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs the board as a child process and prepares the recordings tests send to it. Start spawns the
// program, reads the port from the child's standard output and keeps it in m_port, which Client
// needs, so Start has to succeed first. Stop and Kill reap the child and set m_pid back to -1,
// which tells the destructor that nothing is left to end. The free functions fly a field or a
// recording through the game's own code, so the results tests submit come from flights.
extern char** environ;

std::string BoardProgram()
{
    // posix_spawn in Start takes this as a path and does not search PATH, so a bare name is looked
    // up in the working directory.
    const char* pprogram = std::getenv("VL_BOARD_PROGRAM");
    return pprogram ? pprogram : "vortlane-board";
}

BoardProcess::~BoardProcess()
{
    if (m_pid > 0)
        Kill();
}

bool BoardProcess::Start(const std::string& database, const std::string& logPath,
                         const std::vector<std::string>& extraArgs)
{
    int afd[2];
    // Close-on-exec keeps both pipe ends out of the new program. The copy that adddup2 places on
    // descriptor 1 does not carry the flag, so the child's standard output still reaches the pipe.
    if (pipe2(afd, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> args = {BoardProgram(), "--listen", "127.0.0.1:0", "--database", database,
                                     "--workers",    "2"};
    // A sanitizer build flies an hour-long recording many times slower than
    // a real board's limit allows.
    args.insert(args.end(), {"--verify-seconds", "300"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // The pointers lead into the strings held by args, so args must not grow or change between
    // here and the spawn.
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, afd[1], 1);
    // Appending keeps the lines of an earlier board when a test starts another one on the same
    // log.
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held its write end, read would never report end of file, and a child that
    // died early would cost the full 30 seconds.
    close(afd[1]);
    if (rc != 0) {
        close(afd[0]);
        // A failed spawn leaves the pid unspecified; -1 keeps Kill and the destructor from
        // signalling some other process.
        m_pid = -1;
        return false;
    }
    // The first line names the port it took.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends at a newline, at end of file or at the deadline. The 200 ms poll brings a silent child
    // back to the deadline test.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd pfd = {afd[0], POLLIN, 0};
        if (poll(&pfd, 1, 200) <= 0)
            continue;
        char abuffer[256];
        const ssize_t got = read(afd[0], abuffer, sizeof abuffer);
        if (got <= 0)
            break;
        line.append(abuffer, size_t(got));
    }
    close(afd[0]);
    const size_t at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
        Kill();
        return false;
    }
    m_port = std::atoi(line.c_str() + at + 10);
    return m_port > 0;
}

int BoardProcess::Stop()
{
    if (m_pid <= 0)
        return -1;
    kill(m_pid, SIGTERM);
    int status = 0;
    // A signal to the test process can interrupt the wait; without the retry the child would stay
    // a zombie.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BoardProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

std::unique_ptr<httplib::Client> BoardProcess::Client() const
{
    auto pclient = std::make_unique<httplib::Client>("127.0.0.1", m_port);
    pclient->set_connection_timeout(5, 0);
    // As long as the board's own limit on a check: the slowest recording
    // takes that long in a sanitizer build on a busy machine.
    pclient->set_read_timeout(300, 0);
    pclient->set_write_timeout(10, 0);
    return pclient;
}

Replay PilotReplay(const char* code)
{
    // A code that does not parse gives the same empty recording as a flight that did not finish.
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    if (!FieldFromCode(code, &seed, &density))
        return Replay();
    UseFieldSettingsForRun(StandardFieldSettings(density));
    ParFlight flight;
    FlyParRace(seed, &flight);
    ClearFieldSettingsForRun();
    return flight.fFinished ? flight.replay : Replay();
}

void SetResultByFlying(Replay* preplay)
{
    ReplayFlight flight;
    FlyReplay(*preplay, &flight);
    preplay->result = flight.result;
}

bool SlowerReplay(const Replay& fast, Replay* pslow)
{
    // Tries longer and longer waits, and the first that still finishes slower wins. *pslow is left
    // untouched when none does.
    for (uint32_t cIdle : {30u, 60u, 90u, 120u, 180u, 240u}) {
        Replay slow = fast;
        slow.runs.clear();
        slow.cTicks = 0;
        ReplayTick idle;
        idle.dtUs = ParPilot::kStepUs;
        for (uint32_t i = 0; i < cIdle; ++i)
            slow.AddTick(idle);
        // A run is one tick repeated count times, so the pilot's inputs are replayed tick by tick
        // behind the idle ones.
        for (const ReplayRun& run : fast.runs) {
            for (uint32_t i = 0; i < run.count; ++i)
                slow.AddTick(run.tick);
        }
        SetResultByFlying(&slow);
        if (slow.result.gates == 8 && slow.result.ms > fast.result.ms) {
            *pslow = slow;
            return true;
        }
    }
    return false;
}

nlohmann::json BodyJson(const httplib::Result& result)
{
    // With exceptions turned off, bad JSON gives a discarded value, which is no object. Callers
    // can therefore use value() even when the request got no answer.
    nlohmann::json body = result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    return body.is_object() ? body : nlohmann::json::object();
}
