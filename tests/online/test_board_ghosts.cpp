// SPDX-License-Identifier: MIT
// The board's runs raced as ghosts: downloaded, checked by a copy of the
// game with --verify, kept only once they verified, never flown otherwise.
#include "board/BoardProcess.h"
#include "core/GhostJob.h"
#include "online/BoardLink.h"
#include "online/LoopbackBoard.h"
#include "online/OnlineTestSupport.h"
#include "pilot/FlightFile.h"
#include "race/FieldCode.h"
#include "race/Replay.h"
#include "sys/DurableFile.h"
#include "sys/UserDirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Downloads runs from a loopback board, lets GhostJob verify them with a copy of the game, and
// judges the outcome by the job's state, its problem text and the files left in its folder.
// PilotRun supplies one genuine recording that the cases send as it is or alter. TickUntilSettled
// drives link and job by hand until the job is ready, has failed or runs out of time. The
// verification test ends by reusing the folder its first case filled, so that case must stay
// first. Two further tests need no board: the flight file's round trip and the choice of ghost
// row.
const char kCode[] = "0000-002T";

const Replay& PilotRun()
{
    // The static is filled on the first call, so the pilot flies once and later calls share the
    // recording. A case that needs an altered run copies it first.
    static const Replay replay = PilotReplay(kCode);
    return replay;
}

std::string GameProgram()
{
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    // Unset and empty therefore look alike to the caller.
    const char* program = std::getenv("VL_GAME_PROGRAM");
    return program != nullptr ? program : "";
}

// The files of a folder, hidden ones included.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list too, so the tests create the folder
    // first; otherwise "no files" would prove nothing.
    if (DIR* pdir = opendir(folder.c_str())) {
        while (const dirent* pentry = readdir(pdir)) {
            const std::string name = pentry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(pdir);
    }
    return names;
}

// Ticks the job until it is ready or has failed.
GhostJob::State TickUntilSettled(GhostJob* pjob, BoardLink* plink)
{
    // A job that never settles ends the loop after 90 seconds, and its unfinished state goes back
    // to the caller, whose comparison then fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < until) {
        plink->Tick();
        pjob->Tick(*plink);
        if (pjob->GetState() == GhostJob::State::kReady || pjob->GetState() == GhostJob::State::kFailed)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pjob->GetState();
}

TEST(FlightFileTest, ReadsBackWhatWasWrittenAndNothingHalfWritten)
{
    ReplayFlight flight;
    flight.result.ms = 61234;
    flight.result.gates = kRaceGateCount;
    flight.result.x = 1.5f;
    // Gate i is passed at 1000 * (i + 1) ms, so index 7 must read back as 8000.
    for (int i = 0; i < kRaceGateCount; ++i)
        flight.asplitMs[i] = 1000 * (i + 1);
    // The last of the 50 points, i = 49, has x = 0.1 * 49 = 4.9, the value looked up after
    // reading.
    for (int i = 0; i < 50; ++i)
        flight.ghost.Append(GhostPoint{i * 100, 0.1f * float(i), -2.0f, 3.25f});
    const std::string text = FlightToText(flight);
    ReplayFlight read;
    ASSERT_TRUE(FlightFromText(text, &read));
    EXPECT_EQ(read.result.ms, 61234);
    EXPECT_EQ(read.asplitMs[7], 8000);
    ASSERT_EQ(read.ghost.Points().size(), 50u);
    EXPECT_FLOAT_EQ(read.ghost.Points()[49].x, 4.9f);
    // Refused are a text cut in half, one with another first line, one with a malformed point, and
    // an empty one. The third still closes with its end line, so the cut alone cannot explain its
    // refusal.
    for (const std::string& bad :
         {text.substr(0, text.size() / 2), std::string("vortlane-flight 2\n") + text.substr(text.find('\n') + 1),
          text.substr(0, text.find("end")) + "100 x 1 2\nend\n", std::string()}) {
        ReplayFlight none;
        EXPECT_FALSE(FlightFromText(bad, &none)) << bad.substr(0, 60);
    }
}

TEST(BoardGhostTest, OnlyARunThatVerifiesIsFlownAndKept)
{
    ASSERT_FALSE(GameProgram().empty());
    ASSERT_GT(PilotRun().runs.size(), 0u);
    // Seed and settings are derived from the code the pilot flew, so a job asks for exactly that
    // field and otherField, one seed higher, does not match it.
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    ASSERT_TRUE(FieldFromCode(kCode, &seed, &density));
    const FieldSettings settings = StandardFieldSettings(density);

    Replay wrongTime = PilotRun();
    // The text still parses; the claimed time is 1500 ms shorter than the flight, which shows up
    // when the inputs are flown again.
    wrongTime.result.ms -= 1500;
    Replay otherField = PilotRun();
    otherField.seed += 1;
    struct Case {
        const char* what;
        std::string body;
        const char* type;
        GhostJob::State expected;
        const char* problem;
    };
    const Case cases[] = {
        {"verifies", ReplayToText(PilotRun()), "application/x-vortlane-replay", GhostJob::State::kReady, ""},
        {"wrong times", ReplayToText(wrongTime), "application/x-vortlane-replay", GhostJob::State::kFailed,
         "it does not verify"},
        {"corrupt", "vortlane-replay 1\nrubbish\n", "application/x-vortlane-replay", GhostJob::State::kFailed,
         "the board sent no replay"},
        {"other field", ReplayToText(otherField), "application/x-vortlane-replay", GhostJob::State::kFailed,
         "it is for another field"},
        {"wrong type", ReplayToText(PilotRun()), "text/html", GhostJob::State::kFailed, "the board did not send it"},
    };
    for (const Case& c : cases) {
        // The handler refers to c, which is sound because the board is destroyed at the end of
        // each round.
        LoopbackBoard board([&](const httplib::Request&, httplib::Response& res) { res.set_content(c.body, c.type); });
        BoardLink link{BoardOutbox(UserDataDir() + "/outbox-ghosts")};
        link.Configure(SendingTo(board.Url()));
        // The pointer difference is the case's index, 0 for the first. A folder for each case
        // keeps one case's file out of another's count.
        const std::string folder = UserDataDir() + "/ghosts-" + std::to_string(&c - cases);
        ASSERT_TRUE(MakeFolders(folder));
        GhostJob job(GameProgram(), folder, "test-board", seed, settings, 7);
        EXPECT_EQ(TickUntilSettled(&job, &link), c.expected) << c.what << ": " << job.Problem();
        EXPECT_EQ(job.Problem(), c.problem) << c.what;
        const std::vector<std::string> files = FilesIn(folder);
        if (c.expected == GhostJob::State::kReady) {
            ASSERT_EQ(files.size(), 1u) << c.what << ": the kept file alone, nothing half-checked";
            EXPECT_EQ(folder + "/" + files[0], job.KeptPath());
            EXPECT_EQ(job.Flight().result.ms, PilotRun().result.ms);
            EXPECT_GT(job.Flight().asplitMs[kRaceGateCount - 1], 0);
            EXPECT_FALSE(job.Flight().ghost.IsEmpty());
        } else {
            EXPECT_TRUE(files.empty()) << c.what << ": a run that failed is not kept (" << files.size() << " files)";
        }
    }

    // The kept copy is checked again before each use: one changed on disk
    // is refused and deleted, without asking the board.
    const std::string folder = UserDataDir() + "/ghosts-0";
    // This board answers every request with status 500, so a job that becomes ready here has used
    // the kept file.
    LoopbackBoard silent([](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-ghosts")};
    link.Configure(SendingTo(silent.Url()));
    {
        GhostJob again(GameProgram(), folder, "test-board", seed, settings, 7);
        EXPECT_EQ(TickUntilSettled(&again, &link), GhostJob::State::kReady) << again.Problem();
        ASSERT_TRUE(WriteFileAtomically(folder, again.KeptPath(), ReplayToText(wrongTime)));
    }
    GhostJob tampered(GameProgram(), folder, "test-board", seed, settings, 7);
    EXPECT_EQ(TickUntilSettled(&tampered, &link), GhostJob::State::kFailed);
    EXPECT_EQ(tampered.Problem(), "it does not verify");
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST(BoardGhostTest, TheReplaysFolderKeepsTheNewestGhostsOnly)
{
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    ASSERT_TRUE(FieldFromCode(kCode, &seed, &density));
    const FieldSettings settings = StandardFieldSettings(density);
    const std::string folder = UserDataDir() + "/ghosts-pruned";
    ASSERT_TRUE(MakeFolders(folder));
    // With the new ghost there are kKeptGhosts + 4 files to choose from, so the four oldest, runs
    // 1000 to 1003, have to go.
    const size_t cOld = GhostJob::kKeptGhosts + 3;
    for (size_t i = 0; i < cOld; ++i) {
        const std::string path = folder + "/" + GhostFileName("test-board", seed, settings, int64_t(1000 + i));
        ASSERT_TRUE(WriteFileAtomically(folder, path, "old\n"));
        // Times one second apart make the age independent of how fast the loop writes. They lie
        // far in the past, so the downloaded ghost is the newest although its run number, 7, is
        // the lowest.
        const timespec times[2] = {{1000000 + time_t(i), 0}, {1000000 + time_t(i), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    ASSERT_TRUE(WriteFileAtomically(folder, folder + "/race-2026-01-01-000000-0000-002T.vlreplay", "a race\n"));
    const std::string body = ReplayToText(PilotRun());
    LoopbackBoard board([&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/x-vortlane-replay");
    });
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-ghosts")};
    link.Configure(SendingTo(board.Url()));
    GhostJob job(GameProgram(), folder, "test-board", seed, settings, 7);
    ASSERT_EQ(TickUntilSettled(&job, &link), GhostJob::State::kReady) << job.Problem();
    const std::vector<std::string> files = FilesIn(folder);
    EXPECT_EQ(files.size(), GhostJob::kKeptGhosts + 1) << "the newest ghosts, and the race's recording untouched";
    EXPECT_NE(std::find(files.begin(), files.end(), GhostFileName("test-board", seed, settings, 7)), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), GhostFileName("test-board", seed, settings, 1000)), files.end());
}

TEST(BoardGhostTest, TheGhostRowIsTheFirstOrTheRunJustAbove)
{
    BoardStanding standing;
    standing.fKnown = true;
    // Ranks 1 to 5 get runs 101 to 105, and rank 2 alone is marked as having no replay.
    for (int rank = 1; rank <= 5; ++rank)
        standing.rows.push_back(BoardRow{rank, "P" + std::to_string(rank), 60000 + rank, 100 + rank, rank != 2});
    struct Case {
        int rank; // the player's
        bool fNext;
        int64_t run; // 0: none
    };
    const Case cases[] = {
        {4, false, 101},
        {4, true, 103},
        {3, true, 0} /* the run above has no replay */,
        {1, true, 0} /* the player leads */,
        {0, true, 105} /* no run yet: the last listed */,
    };
    for (const Case& c : cases) {
        standing.rank = c.rank;
        const BoardRow* prow = BoardLink::GhostRow(standing, c.fNext);
        // No row has run 0, so it can stand for a null answer.
        EXPECT_EQ(prow != nullptr ? prow->run : 0, c.run) << c.rank << (c.fNext ? " next" : " world");
    }
    // The rows stay filled in; a standing that is not known must give no ghost in spite of them.
    standing.fKnown = false;
    EXPECT_EQ(BoardLink::GhostRow(standing, false), nullptr);
}

} // namespace
