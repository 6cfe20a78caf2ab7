// SPDX-License-Identifier: MIT
// The real game binary: answers --help and --version without a window, its
// commands stop on SIGINT and SIGTERM, and under a display it runs its frame
// loop and quits cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Child {
    pid_t pid = -1;
    std::string outPath;
    std::string errPath;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ScratchPath(const char* name)
{
    return std::string(::testing::TempDir()) + "vortlane-smoke-" + std::to_string(getpid()) + "-" + name;
}

Child Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {})
{
    Child run;
    run.outPath = ScratchPath("out");
    run.errPath = ScratchPath("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, run.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, run.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    // extraEnv replaces variables of the same name; a bare NAME removes one.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    // The start-up lines the tests wait for are the verbose log's.
    std::vector<std::string> extras = {"VORTLANE_VERBOSE=1"};
    extras.insert(extras.end(), extraEnv.begin(), extraEnv.end());
    for (char** p = environ; *p; ++p) {
        bool fReplaced = false;
        for (const std::string& extra : extras)
            fReplaced = fReplaced || nameOf(extra) == nameOf(*p);
        if (!fReplaced)
            env.emplace_back(*p);
    }
    for (const std::string& extra : extras)
        if (extra.find('=') != std::string::npos)
            env.push_back(extra);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> argStrings = {VORTLANE_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : argStrings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    if (posix_spawn(&run.pid, VORTLANE_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0)
        run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The exit status, or -1 when the process has not ended within the time
// (it is then killed so the test never hangs); with pcpuSeconds, the CPU
// seconds (user and system) it used in all.
int WaitForExit(pid_t pid, std::chrono::seconds timeout, double* pcpuSeconds = nullptr)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        rusage usage = {};
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            if (pcpuSeconds != nullptr)
                *pcpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

bool WaitForLog(const Child& run, const std::string& text, std::chrono::seconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadFile(run.errPath).find(text) != std::string::npos)
            return true;
        int status;
        if (waitpid(run.pid, &status, WNOHANG) == run.pid)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The game running and past its first frame, or a failed assertion.
void StartGame(Child* prun, const std::vector<std::string>& env)
{
    *prun = Start({"--windowed"}, env);
    ASSERT_GT(prun->pid, 0);
    // The game exists once it has logged its framebuffer.
    ASSERT_TRUE(WaitForLog(*prun, "Alpha bits  = ", std::chrono::seconds(60))) << ReadFile(prun->errPath);
}

std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST(Smoke, HelpVersionAndBadOptionsNeedNoWindow)
{
    // A video driver that does not exist: opening a window would fail.
    const std::vector<std::string> noVideo = {"SDL_VIDEODRIVER=no-such-driver", "DISPLAY="};
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* stdoutHas;
        const char* stderrHas;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--windowed", ""},
        {{"--windowed", "--version"}, 0, "vortlane ", ""},
        {{"--bogus"}, 2, "", "--bogus"},
        {{"--data"}, 2, "", "--data"},
    };
    for (const Case& c : cases) {
        Child run = Start(c.args, noVideo);
        ASSERT_GT(run.pid, 0);
        EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(10)), c.status) << c.args[0];
        EXPECT_NE(ReadFile(run.outPath).find(c.stdoutHas), std::string::npos) << c.args[0];
        EXPECT_NE(ReadFile(run.errPath).find(c.stderrHas), std::string::npos) << c.args[0];
    }
}

// Without a display, and with no driver asked for, the game says so in one
// line and ends instead of running unseen on SDL's offscreen driver.
TEST(Smoke, RefusesToStartWithoutADisplay)
{
    const std::vector<std::string> noDisplay[] = {
        {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"},
        {"SDL_VIDEODRIVER", "DISPLAY=:999", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR=/tmp"}, // nothing answers there
    };
    for (const std::vector<std::string>& env : noDisplay) {
        Child run = Start({"--windowed"}, env);
        ASSERT_GT(run.pid, 0);
        EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(20)), 1);
        const std::string log = ReadFile(run.errPath);
        EXPECT_NE(log.find("no display to open a window on"), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
}

// A driver that offers only OpenGL 1.x (Mesa told to report no more) still
// gives the game its context: it asks for no version it does not need.
TEST(Smoke, StartsOnADriverOfferingOnlyOldOpenGL)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    for (const char* version : {"1.3", "1.1"}) {
        SCOPED_TRACE(version);
        Child run;
        StartGame(&run, {std::string("MESA_GL_VERSION_OVERRIDE=") + version});
        kill(run.pid, SIGTERM);
        EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(20)), 0) << ReadFile(run.errPath);
        EXPECT_NE(ReadFile(run.errPath).find(std::string("OpenGL ") + version + " "), std::string::npos)
            << ReadFile(run.errPath);
    }
}

// A window far larger than the renderer can draw (Mesa's llvmpipe: 16384)
// stays blank instead of crashing it, and draws again once smaller.
TEST(Smoke, AWindowLargerThanTheDriverCanDrawIsSkipped)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    Child run;
    StartGame(&run, {});
    std::string window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window.empty() && std::chrono::steady_clock::now() < deadline) {
        window = CommandOutput("xwininfo -root -tree | awk '/\"Vortlane\"/ {print $1; exit}'");
        if (window.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "no window named Vortlane";
    window.erase(window.find_last_not_of("\n") + 1);
    ASSERT_EQ(std::system(("xdotool windowsize " + window + " 32767 32767").c_str()), 0);
    EXPECT_TRUE(WaitForLog(run, "larger than the graphics driver can draw", std::chrono::seconds(30)))
        << ReadFile(run.errPath);
    ASSERT_EQ(std::system(("xdotool windowsize " + window + " 800 600").c_str()), 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(run.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(20)), 0) << ReadFile(run.errPath);
}

TEST(Smoke, RunsFramesWindowedAndQuitsCleanlyOnSigterm)
{
    std::vector<std::string> env;
    if (!HaveDisplay())
        env.push_back("SDL_VIDEODRIVER=offscreen");
    Child run;
    StartGame(&run, env);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    int status;
    ASSERT_EQ(waitpid(run.pid, &status, WNOHANG), 0) << "ended early:\n" << ReadFile(run.errPath);

    kill(run.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(20)), 0) << ReadFile(run.errPath);
    std::string log = ReadFile(run.errPath);
    EXPECT_NE(log.find("Set current context..."), std::string::npos) << log;
    EXPECT_EQ(log.find("Window was created"), std::string::npos) << "--windowed stays in a window";

    // --windowed is for this run only: nothing stored a screen choice.
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && *configHome) {
        EXPECT_EQ(ReadFile(std::string(configHome) + "/vortlane/settings.json").find("\"Fullscreen\""),
                  std::string::npos);
    }
}

namespace {

// Whether the process has its own handler for the signal yet (from
// /proc/PID/status), so that a signal sent now is the game's to answer.
bool CatchesSignal(pid_t pid, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 7, "SigCgt:") == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signalNumber - 1) & 1) != 0;
    return false;
}

bool WaitUntilCatching(pid_t pid, int signalNumber)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (CatchesSignal(pid, signalNumber))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The CPU seconds (user and system) the running process has used so far.
double CpuSecondsOf(pid_t pid)
{
    const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // After the command's name in parentheses: the state is field 3, the
    // user and system times fields 14 and 15, in clock ticks.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::stoull(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

} // namespace

// Ctrl+C or SIGTERM stops --par's pilot and --race's check at once with the
// shell's status for the signal: the pilot keeps no par and writes no
// recording, and a check that was stopped says so instead of calling the
// file bad.
TEST(Smoke, ParAndRaceStopAtOnceOnSigintOrSigterm)
{
    const std::string data = ScratchPath("signal-data");
    const std::string out = ScratchPath("signal-out.vlreplay");
    const std::string recording = ScratchPath("hour.vlreplay");
    {
        // An hour of steps: its check takes a while.
        std::ifstream demo(VORTLANE_DEMO);
        std::ofstream hour(recording);
        std::string line;
        while (std::getline(demo, line) && line.compare(0, 7, "result ") != 0)
            hour << line << "\n";
        hour << "result 1 0 0 0 0\nticks 2160000\nt 0.3 0.2\ng 1\n1666*2160000\nend\n";
    }
    const struct {
        std::vector<std::string> args;
        int signalNumber;
        const char* says;
    } cases[] = {
        {{"--par", "0000-002T", "--out", out}, SIGINT, "stopped before the pilot finished"},
        {{"--par", "0000-002T", "--out", out}, SIGTERM, "stopped before the pilot finished"},
        {{"--race", recording}, SIGINT, "stopped checking"},
        {{"--race", recording}, SIGTERM, "stopped checking"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + std::to_string(c.signalNumber));
        std::filesystem::remove_all(data);
        Child run = Start(c.args, {"XDG_DATA_HOME=" + data, "SDL_VIDEODRIVER=no-such-driver", "DISPLAY="});
        ASSERT_GT(run.pid, 0);
        ASSERT_TRUE(WaitUntilCatching(run.pid, c.signalNumber)) << ReadFile(run.errPath);
        // "At once" is counted in the CPU time spent after the signal, which
        // a busy machine does not stretch as it stretches the clock's.
        const double cpuBefore = CpuSecondsOf(run.pid);
        kill(run.pid, c.signalNumber);
        double cpuInAll = 0.0;
        EXPECT_EQ(WaitForExit(run.pid, std::chrono::seconds(60), &cpuInAll), 128 + c.signalNumber)
            << ReadFile(run.errPath);
        EXPECT_LT(cpuInAll - cpuBefore, 3.0) << "CPU seconds after the signal";
        const std::string log = ReadFile(run.errPath);
        EXPECT_NE(log.find(c.says), std::string::npos) << log;
        EXPECT_EQ(log.find("does not verify"), std::string::npos) << log;
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(data + "/vortlane/records")) << "no par kept";
    }
}
