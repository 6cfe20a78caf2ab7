// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The board's one door to the simulation: a submitted run flown again with
// the code of `--verify`, and a field's par flown by the par pilot. The
// world keeps class-wide state, so one process flies one race at a time
// (see BoardWorker).

// What checking a submitted replay came to. A refused run has an error
// code for the API, its HTTP status and a sentence saying why.
struct RunCheck {
    bool fAccepted = false;
    int status = 0;
    std::string error;
    std::string message;
    uint32_t seed = 0;
    std::string field;   // the field's code as shown, with its density letter
    std::string density; // "N" or "H"
    int64_t ms = 0;
    std::vector<int64_t> splitsMs;
};

RunCheck CheckRunText(const std::string& text);

struct FieldParFlight {
    bool fValidCode = false;
    bool fFinished = false;
    int64_t ms = 0;
    std::vector<int64_t> splitsMs;
};

// The par pilot over the field of a code ("ABCD-EFGH" or "ABCD-EFGH-H").
FieldParFlight FlyFieldPar(const std::string& code);

// Whatever the simulation needs before its first flight in this process.
void StartSimulationForBoard();
