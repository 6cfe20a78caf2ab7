// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// A program run beside the game, watched without ever waiting for it: the
// game asks each frame whether it has ended. Its output is dropped (errors
// still reach the log), and it runs at a lower priority than the game. A
// child still running when this goes away is stopped and reaped.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] with the arguments; false when it could not start.
    bool Start(const std::vector<std::string>& argv);
    bool IsRunning() const { return m_pid > 0; }
    // True once the child has ended and been reaped; *pstatus is its exit
    // status, or -1 when a signal ended it. Never blocks.
    bool Poll(int* pstatus);
    // Ends the child now (if running) and reaps it.
    void Stop();

    // This program's own executable, for running another copy of it.
    static std::string OwnExecutable();

private:
    int m_pid = -1;
};
