// SPDX-License-Identifier: MIT
#include "core/GhostJob.h"

#include "online/BoardLink.h"
#include "pilot/FlightFile.h"
#include "race/FieldCode.h"
#include "race/Replay.h"
#include "sys/Clock.h"
#include "sys/DurableFile.h"
#include "sys/Localization.h"
#include "sys/Log.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// GhostFileName builds names from this prefix and suffix and PruneGhosts recognises ghosts by
// them, so the two must stay in step. The hidden working files begin with a dot and so never match
// the prefix.
const char kGhostPrefix[] = "ghost-";
const char kReplaySuffix[] = ".vlreplay";

// A short fixed-width name for the board, stable across builds.
std::string BoardHash(const std::string& board)
{
    // Each byte is mixed in with an xor and a multiplication that wraps at 32 bits. Changing
    // either constant would rename every ghost, and the kept ones would no longer be found.
    uint32_t hash = 2166136261u;
    for (unsigned char c : board)
        hash = (hash ^ c) * 16777619u;
    // Eight hexadecimal digits hold any 32-bit value; the ninth byte is the terminator.
    char abuffer[9];
    std::snprintf(abuffer, sizeof abuffer, "%08x", hash);
    return abuffer;
}

// Asks without waiting whether a step has ended. The valid() test comes first because waiting on a
// future without a task is undefined.
bool IsFresh(std::future<std::string>& future)
{
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Why a recording is not to be checked as this field's ghost, or "".
std::string RefusalOf(const std::string& text, uint32_t seed, const FieldSettings& settings)
{
    Replay replay;
    std::string why;
    if (!ReplayFromText(text, &replay, &why))
        return LocalizedString("the board sent no replay");
    // The recording must be for exactly the field being raced: another seed, or the same seed
    // under other settings, would put the ghost among different gates.
    if (replay.seed != seed || replay.settings != settings)
        return LocalizedString("it is for another field");
    if (!ReplayMismatch(replay).empty())
        return LocalizedString("it was flown under other rules");
    if (replay.result.gates != kRaceGateCount)
        return LocalizedString("it does not finish");
    return std::string();
}

// Starts the copy of the game that checks the recording at path; off the
// frames, since starting a program can take milliseconds. "" or why not.
std::string StartChecking(ChildProcess* pchild, const std::string& program, const std::string& path,
                          const std::string& flightPath)
{
    // A flight left by an earlier check must not be read as this child's result.
    unlink(flightPath.c_str());
    if (!pchild->Start({program, "--verify", "--replay", path, "--out", flightPath}))
        return LocalizedString("it cannot be checked here");
    return std::string();
}

// Keeps the newest kKeptGhosts ghosts of the folder.
void PruneGhosts(const std::string& folder)
{
    DIR* pdir = opendir(folder.c_str());
    if (pdir == nullptr)
        return;
    std::vector<std::pair<long long, std::string>> ghosts;
    // sizeof counts the terminating NUL, which is not part of the suffix.
    const size_t cchSuffix = sizeof kReplaySuffix - 1;
    while (const dirent* pentry = readdir(pdir)) {
        const std::string name = pentry->d_name;
        // The length is tested before the suffix: for a shorter name the subtraction would wrap,
        // and compare would throw for a position past the end.
        if (name.compare(0, sizeof kGhostPrefix - 1, kGhostPrefix) != 0 || name.size() <= cchSuffix ||
            name.compare(name.size() - cchSuffix, cchSuffix, kReplaySuffix) != 0)
            continue;
        struct stat info;
        // Links are not followed, so a symbolic link is neither counted nor deleted, even under a
        // ghost's name.
        if (fstatat(dirfd(pdir), pentry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ghosts.emplace_back((long long)info.st_mtime, name);
    }
    closedir(pdir);
    if (ghosts.size() <= GhostJob::kKeptGhosts)
        return;
    // Pairs sort by modification time and then by name, so the oldest come first. With 23 ghosts
    // and 20 to keep, i + 20 < 23 holds for i = 0, 1 and 2, and those three are deleted.
    std::sort(ghosts.begin(), ghosts.end());
    for (size_t i = 0; i + GhostJob::kKeptGhosts < ghosts.size(); ++i) {
        std::string path = folder;
        path += '/';
        path += ghosts[i].second;
        unlink(path.c_str());
    }
}

} // namespace

std::string GhostFileName(const std::string& board, uint32_t seed, const FieldSettings& settings, int64_t run)
{
    // The board's hash keeps runs with the same number on two boards apart, and the field code
    // does the same for fields.
    return std::string(kGhostPrefix) + FieldCodeForDisplay(seed, FieldDensityOf(settings)) + "-" + std::to_string(run) +
           "-" + BoardHash(board) + kReplaySuffix;
}

GhostJob::GhostJob(const std::string& program, const std::string& folder, const std::string& board, uint32_t seed,
                   const FieldSettings& settings, int64_t run)
    : m_program(program),
      m_folder(folder),
      m_board(board),
      m_seed(seed),
      m_settings(settings),
      m_run(run)
{
    // The kept file's path depends only on the board, the field and the run, so a later job for
    // the same run finds the file an earlier one kept.
    const std::string name = GhostFileName(board, seed, settings, run);
    m_keptPath = folder + "/" + name;
    // Hidden names, which no list of replays shows while they are unchecked.
    m_partPath = folder + "/." + name + ".part";
    m_flightPath = folder + "/." + name + ".flight";
    struct stat info;
    // Only a regular file counts as kept; a link or a folder under this name leads to a download.
    m_fCached = lstat(m_keptPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    if (m_program.empty()) {
        Fail(LocalizedString("it cannot be checked here"));
        return;
    }
    // A kept copy skips the download and starts in kPreparing, but passes through the same refusal
    // test and child check as a fresh one.
    if (m_fCached) {
        m_state = State::kPreparing;
        const std::string path = m_keptPath, flightPath = m_flightPath;
        // The task gets copies of the strings and settings but a plain pointer to m_child, which
        // stays valid because the destructor waits for the task.
        ChildProcess* pchild = &m_child;
        m_preparing = std::async(std::launch::async, [program = m_program, path, flightPath, pchild, seed, settings] {
            std::string text, why;
            if (ReadCappedFile(path, Replay::kMaxFileBytes, &text, &why) != kFileRead)
                return std::string(LocalizedString("the kept copy cannot be read"));
            const std::string refusal = RefusalOf(text, seed, settings);
            return refusal.empty() ? StartChecking(pchild, program, path, flightPath) : refusal;
        });
    }
}

// The waits must come before the members go: the tasks hold pointers to m_child and m_flight,
// which are declared after the futures and so would be destroyed before them.
GhostJob::~GhostJob()
{
    // The preparing step may be starting the child: it ends first.
    if (m_preparing.valid())
        m_preparing.wait();
    if (m_reading.valid())
        m_reading.wait();
    m_child.Stop();
    // A kept copy has no partial file of its own. After a completed download the partial file has
    // already been renamed.
    if (m_state != State::kReady && !m_fCached)
        unlink(m_partPath.c_str());
    unlink(m_flightPath.c_str());
}

// kFailed is final: Tick does nothing more from there, and the owner reads the reason from
// Problem.
void GhostJob::Fail(const std::string& problem)
{
    m_state = State::kFailed;
    m_problem = problem;
    LogLine("Ghost of run %lld on field %s: %s", (long long)m_run,
            FieldCodeForDisplay(m_seed, FieldDensityOf(m_settings)).c_str(), problem.c_str());
}

// Makes at most one step per frame and never waits: every question to a future, the child or the
// board returns at once if there is no answer yet.
void GhostJob::Tick(BoardLink& board)
{
    switch (m_state) {
    case State::kDownloading: {
        // The replay is requested once; later frames only ask whether it has arrived.
        if (!m_fAsked) {
            board.WantReplay(m_run);
            m_fAsked = true;
        }
        std::string text, error;
        if (!board.TakeReplay(m_run, &text, &error))
            return;
        if (!error.empty()) {
            Fail(LocalizedString("the board did not send it"));
            return;
        }
        m_state = State::kPreparing;
        const std::string folder = m_folder, part = m_partPath, flightPath = m_flightPath, program = m_program;
        const uint32_t seed = m_seed;
        const FieldSettings settings = m_settings;
        ChildProcess* pchild = &m_child;
        // Parsing, writing to disk and starting the child all happen in the task. It works on
        // copies, so it reads none of the job's members while frames go on.
        m_preparing = std::async(
            std::launch::async, [text = std::move(text), folder, part, flightPath, program, pchild, seed, settings] {
                std::string refusal = RefusalOf(text, seed, settings);
                // The text is written under the hidden name only after it has passed RefusalOf, so
                // a refused download never reaches the disk.
                if (refusal.empty() && !WriteFileAtomically(folder, part, text))
                    refusal = LocalizedString("it cannot be kept");
                return refusal.empty() ? StartChecking(pchild, program, part, flightPath) : refusal;
            });
        return;
    }
    case State::kPreparing: {
        if (!IsFresh(m_preparing))
            return;
        const std::string refusal = m_preparing.get();
        if (!refusal.empty()) {
            // A refused kept copy is deleted too, so the next job for this run downloads it again.
            unlink((m_fCached ? m_keptPath : m_partPath).c_str());
            Fail(refusal);
            return;
        }
        // The child is running now; only this thread watches it from here on.
        m_usStarted = MonotonicMicroseconds();
        m_state = State::kChecking;
        return;
    }
    case State::kChecking: {
        int status = 0;
        // The child is polled before the clock is looked at, so one that has just ended is judged
        // by its exit status even if the limit has passed.
        if (m_child.Poll(&status)) {
            Checked(status == 0);
            return;
        }
        if (MonotonicMicroseconds() - m_usStarted > kWallLimitUs) {
            m_child.Stop();
            Checked(false);
        }
        return;
    }
    case State::kReading:
        if (m_reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // get() also makes the task's writes to m_flight visible to this thread, so Flight() may
        // be used only once the state is kReady.
        if (m_reading.get())
            m_state = State::kReady;
        else
            Fail(LocalizedString("it does not verify"));
        return;
    case State::kReady:
    case State::kFailed:
        return;
    }
}

// Ends the check: a failure removes the files, a success starts reading the flight in the
// background. A kept copy and a download differ only in which path was checked.
void GhostJob::Checked(bool fVerified)
{
    const std::string checked = m_fCached ? m_keptPath : m_partPath;
    if (!fVerified) {
        // Neither a download nor a kept copy that fails is left to be flown.
        unlink(checked.c_str());
        unlink(m_flightPath.c_str());
        Fail(LocalizedString("it does not verify"));
        return;
    }
    m_state = State::kReading;
    const std::string flightPath = m_flightPath, kept = m_keptPath, folder = m_folder;
    ReplayFlight* pflight = &m_flight;
    const uint32_t seed = m_seed;
    const FieldSettings settings = m_settings;
    m_reading = std::async(std::launch::async, [pflight, flightPath, checked, kept, folder, seed, settings] {
        std::string text, why;
        // A zero exit status is not enough: the flight must also be read whole, parse and reach
        // the last gate.
        const bool fRead = ReadCappedFile(flightPath, Replay::kMaxFileBytes, &text, &why) == kFileRead &&
                           FlightFromText(text, pflight) && pflight->result.gates == kRaceGateCount;
        unlink(flightPath.c_str());
        if (!fRead) {
            unlink(checked.c_str());
            return false;
        }
        // The field is taken from the job, not from the flight's text.
        pflight->seed = seed;
        pflight->settings = settings;
        // The rename stays within one folder, so the final name appears with the whole file at
        // once. A kept copy already has that name and is not moved.
        if (checked != kept && rename(checked.c_str(), kept.c_str()) != 0) {
            unlink(checked.c_str());
            return false;
        }
        // Pruning follows the rename, so the new ghost is counted: with 20 already kept, it makes
        // 21 and the oldest goes.
        PruneGhosts(folder);
        return true;
    });
}
