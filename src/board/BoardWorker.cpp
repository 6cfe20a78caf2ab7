// SPDX-License-Identifier: MIT
#include "board/BoardWorker.h"

#include "board/BoardWorkers.h"
#include "board/RunVerifier.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

int RunBoardWorker()
{
    // The server ends its workers itself once its requests are answered:
    // a stop signal to the whole group must not cut a flight short, and a
    // server killed outright takes its workers with it.
    std::signal(SIGTERM, SIG_IGN);
    std::signal(SIGINT, SIG_IGN);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 0;
    StartSimulationForBoard();
    std::string request;
    while (ReadFrame(0, kWorkerFrameMax, -1, &request)) {
        if (request.empty())
            return 1;
        const std::string data = request.substr(1);
        nlohmann::json answer;
        if (request[0] == kWorkerVerify) {
            const RunCheck check = CheckRunText(data);
            answer = {{"accepted", check.fAccepted}, {"status", check.status}, {"error", check.error},
                      {"message", check.message},    {"seed", check.seed},     {"field", check.field},
                      {"density", check.density},    {"ms", check.ms},         {"splits_ms", check.splitsMs}};
        } else if (request[0] == kWorkerPar) {
            const FieldParFlight par = FlyFieldPar(data);
            answer = {
                {"valid", par.fValidCode}, {"finished", par.fFinished}, {"ms", par.ms}, {"splits_ms", par.splitsMs}};
        } else {
            return 1;
        }
        if (!WriteFrame(1, answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
            return 1;
    }
    return 0;
}
