// SPDX-License-Identifier: MIT
// The real game binary: answers --help and --version without a window, and
// under a display runs its frame loop and quits cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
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

    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        env.emplace_back(*p);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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
// (it is then killed so the test never hangs).
int WaitForExit(pid_t pid, std::chrono::seconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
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

TEST(Smoke, RunsFramesWindowedAndQuitsCleanlyOnSigterm)
{
    std::vector<std::string> env;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        env.push_back("SDL_VIDEODRIVER=offscreen");
    Child run = Start({"--windowed"}, env);
    ASSERT_GT(run.pid, 0);
    // The game exists once it has logged its framebuffer.
    ASSERT_TRUE(WaitForLog(run, "Alpha bits  = ", std::chrono::seconds(60))) << ReadFile(run.errPath);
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
