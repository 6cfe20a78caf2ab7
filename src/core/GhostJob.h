// SPDX-License-Identifier: MIT
#pragma once

#include "pilot/ReplayDriver.h"
#include "platform/ChildProcess.h"
#include "race/FieldSettings.h"

#include <cstdint>
#include <future>
#include <string>

class BoardLink;

// One run of the board's, to be raced as a ghost. The recording is
// downloaded in the background, then flown by a copy of the game with
// `--verify` (as the par pilot flies in one), so that a run which does not
// reach its own result is never flown here; it is kept in the replays
// folder under its final name only once it has verified. A kept one is
// checked again before each use rather than trusted.
class GhostJob {
public:
    enum class State { kDownloading, kPreparing, kChecking, kReading, kReady, kFailed };
    // A check that has not ended by then is stopped, and the ghost refused.
    static constexpr uint64_t kWallLimitUs = 60000000;
    // Ghosts kept in the replays folder; the oldest go first.
    static constexpr size_t kKeptGhosts = 20;

    // program checks the recording (this game's executable); board names
    // the board (its identity) the run is on; the run must be on the field
    // of seed and settings.
    GhostJob(const std::string& program, const std::string& folder, const std::string& board, uint32_t seed,
             const FieldSettings& settings, int64_t run);
    // Stops the check and deletes what was not verified.
    ~GhostJob();
    GhostJob(const GhostJob&) = delete;
    GhostJob& operator=(const GhostJob&) = delete;

    // Each frame: moves on when the step in the background has ended.
    void Tick(BoardLink& board);
    State GetState() const { return m_state; }
    int64_t Run() const { return m_run; }
    const std::string& Board() const { return m_board; }
    uint32_t Seed() const { return m_seed; }
    const FieldSettings& Settings() const { return m_settings; }
    // Once ready: the verified flight.
    const ReplayFlight& Flight() const { return m_flight; }
    // Why it failed, in the player's words.
    const std::string& Problem() const { return m_problem; }
    // Where the verified recording is kept (the final name).
    const std::string& KeptPath() const { return m_keptPath; }

private:
    void Fail(const std::string& problem);
    void Checked(bool fVerified);

    std::string m_program, m_folder, m_board;
    uint32_t m_seed;
    FieldSettings m_settings;
    int64_t m_run;
    State m_state = State::kDownloading;
    bool m_fAsked = false;
    bool m_fCached = false;               // checking the kept file, not a download
    std::string m_keptPath;               // the final name
    std::string m_partPath;               // the download until it verified
    std::string m_flightPath;             // what the checking copy hands back
    std::future<std::string> m_preparing; // "" or why the recording is refused
    std::future<bool> m_reading;
    ChildProcess m_child;
    uint64_t m_usStarted = 0;
    ReplayFlight m_flight;
    std::string m_problem;
};

// The file name a board's run is kept under in the replays folder.
std::string GhostFileName(const std::string& board, uint32_t seed, const FieldSettings& settings, int64_t run);
