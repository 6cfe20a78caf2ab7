// SPDX-License-Identifier: MIT
#include "platform/ChildProcess.h"

#include "sys/Log.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a child with posix_spawn and follows it by the process id in m_pid, which is above zero
// only while there is a child to follow. Poll and Stop both reap it with waitpid and then reset
// m_pid to -1, so an id the system may reuse is not signalled later. Start goes through Stop
// first, so an object has at most one child.
extern char** environ;

ChildProcess::~ChildProcess() { Stop(); }

bool ChildProcess::Start(const std::vector<std::string>& argv)
{
    Stop();
    if (argv.empty())
        return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array must end in a null pointer; the other pointers borrow argv's strings.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // The error number is returned, not left in errno. args[0] is taken as a path, without a PATH
    // search.
    const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        LogLine("Could not start %s (%s)", args[0], std::strerror(error));
        return false;
    }
    m_pid = pid;
    // The game's frames come first.
    setpriority(PRIO_PROCESS, id_t(pid), 10);
    return true;
}

bool ChildProcess::Poll(int* pstatus)
{
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(pid_t(m_pid), &status, WNOHANG);
    if (done == 0)
        return false;
    m_pid = -1;
    if (done < 0)
        *pstatus = -1; // gone already: nothing is known of how it ended
    else
        *pstatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

void ChildProcess::Stop()
{
    if (m_pid <= 0)
        return;
    kill(pid_t(m_pid), SIGKILL);
    int status = 0;
    while (waitpid(pid_t(m_pid), &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}

std::string ChildProcess::OwnExecutable()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for it.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    path[length] = '\0';
    return path;
}
