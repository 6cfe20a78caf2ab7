// SPDX-License-Identifier: MIT
// The files several copies of the game share (settings, records, replays):
// a copy stopped while it holds a lock, copies killed mid-write, and copies
// ranking a time at the same moment.
#include "menus/RaceTimes.h"
#include "sys/DurableFile.h"
#include "race/FieldCode.h"
#include "race/RecordStore.h"
#include "race/Replay.h"
#include "race/ReplayArchive.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include "support/TestFolders.h"
#include "support/SettingsStoreForTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const uint32_t kSeed = 0x00C0FFEEu;
constexpr int kcTimes = 5;

FieldSettings Field()
{
    FieldSettings settings;
    const float values[FieldSettings::kCount] = {0.01f, 0.5f, 0.1f, 0.6f, 4.0f, 0.0f, 0.3f, 0.1f};
    for (int i = 0; i < FieldSettings::kCount; ++i)
        settings.Values()[i] = values[i];
    return settings;
}

FieldRecord RunOf(int64_t ms)
{
    FieldRecord run;
    run.bestMs = ms;
    run.date = "2026-12-19";
    for (int i = 0; i < kRaceGateCount; ++i)
        run.splitsMs[i] = ms * (i + 1) / kRaceGateCount;
    run.replayFile = RecordStore::BestReplayName(kSeed, Field(), ms);
    return run;
}

// A recording whose result is the run's time, as the race would save it.
std::string ReplayTextOf(int64_t ms)
{
    Replay replay;
    replay.build = RaceBuildVersion();
    replay.seed = kSeed;
    replay.settings = Field();
    ReplayTick tick;
    tick.dtUs = 16667;
    for (int i = 0; i < 3; ++i)
        replay.AddTick(tick);
    replay.result.ms = ms;
    replay.result.gates = 8;
    return ReplayToText(replay);
}

std::vector<int> StoredTimes()
{
    std::vector<int> times(kcTimes);
    ReadRaceTimes(times.data(), kcTimes);
    return times;
}

std::vector<std::string> TempFilesUnder(const std::string& folder)
{
    std::vector<std::string> found;
    if (!fs::exists(folder))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

// Runs its action on a thread of its own when it has not been destroyed
// within kSeconds: what a step that hangs is stopped by.
class StepWatchdog {
public:
    static constexpr int kSeconds = 60;
    explicit StepWatchdog(std::function<void()> onHang)
        : m_thread([this, onHang = std::move(onHang)] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(kSeconds), [this] { return m_fFinished; }))
                  onHang();
          })
    {}
    ~StepWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_fFinished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    StepWatchdog(const StepWatchdog&) = delete;
    StepWatchdog& operator=(const StepWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_fFinished = false;
    std::thread m_thread;
};

// Another copy of the game that takes the lock of path, optionally makes its
// temporary file, and is then stopped (as by a debugger or Ctrl+Z) until
// this goes away.
class StoppedHolder {
public:
    StoppedHolder(const std::string& path, bool fWithTempFile)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
            if (lock < 0 || flock(lock, LOCK_EX) != 0)
                _exit(2);
            if (fWithTempFile) {
                const int temp = open((path + ".tmp-AAAAAA").c_str(), O_RDWR | O_CREAT, 0644);
                if (temp < 0 || flock(temp, LOCK_EX) != 0 || write(temp, "{", 1) != 1)
                    _exit(2);
            }
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                _exit(2);
            raise(SIGSTOP);
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        m_fReady = m_pid > 0 && read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~StoppedHolder() { Release(); }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    bool IsReady() const { return m_fReady; }
    // The holder dies; its locks go with it.
    void Release()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_fReady = false;
};

class SharedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings::SetReadOnly(false);
        SettingsStoreForTests::ReloadFromDisk();
    }
    void TearDown() override
    {
        GameSettings::SetReadOnly(false);
        SetBeforeSyncHook(nullptr);
    }

    PrivateSettingsStore m_settings;
    TempFolder m_data{"shared-data"};
    const std::string m_records = m_data / "records";
    const std::string m_replays = m_data / "replays";
};

} // namespace

// A copy stopped while it holds a lock, before or after making its temporary
// file: every step of the other copy waits a short while at most, carries
// on, and its change reaches the file once the lock is free again.
TEST_F(SharedFiles, AStoppedLockHolderNeverFreezesAnotherCopy)
{
    const std::string settingsPath = m_settings.FilePath();
    std::ofstream(settingsPath) << "{\"MouseInvert\": 1}\n";
    RecordStore store(m_records);
    fs::create_directories(m_records);
    const std::string recordPath = store.PathFor(kSeed, Field());
    int rankedTime = 80; // each ranking a new best

    const struct {
        const char* what;
        std::string lockedPath;
        std::function<void()> act;   // what the other copy does meanwhile
        std::function<void()> check; // once the holder is gone and changes are flushed
    } steps[] = {
        {"game start", settingsPath,
         [] {
             SettingsStoreForTests::ReloadFromDisk();
             EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
         },
         [] {}},
        {"Start Race", settingsPath,
         [] {
             GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, 3);
             EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 3) << "kept in memory";
         },
         [] {
             SettingsStoreForTests::ReloadFromDisk();
             EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 3);
         }},
        {"option change", settingsPath, [] { GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.25f); },
         [] {
             SettingsStoreForTests::ReloadFromDisk();
             EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.25f);
         }},
        {"race finish: the five best", settingsPath,
         [&rankedTime] { EXPECT_EQ(RankRaceTimeInStore(--rankedTime, kcTimes), 0); },
         [&rankedTime] {
             SettingsStoreForTests::ReloadFromDisk();
             EXPECT_EQ(StoredTimes()[0], rankedTime);
         }},
        {"race finish: the record", recordPath,
         [&store] {
             EXPECT_TRUE(store.Offer(kSeed, Field(), RunOf(90000), nullptr, nullptr, ReplayTextOf(90000)));
             EXPECT_TRUE(RecordStore::HasPendingOffers());
         },
         [&store, this] {
             FieldRecord loaded;
             ASSERT_TRUE(store.Load(kSeed, Field(), &loaded));
             EXPECT_EQ(loaded.bestMs, 90000);
             EXPECT_TRUE(fs::exists(m_replays + "/" + loaded.replayFile));
         }},
        {"race start: the attempt", recordPath,
         [&store] {
             FieldRecord shown;
             EXPECT_FALSE(store.UpdateOrKeep(
                 kSeed, Field(), [](FieldRecord* precord, bool) { ++precord->attempts; }, &shown));
             EXPECT_TRUE(RecordStore::HasPendingOffers());
             EXPECT_GE(shown.attempts, 1) << "counted in what the race shows";
         },
         [&store] {
             FieldRecord loaded;
             ASSERT_TRUE(store.Load(kSeed, Field(), &loaded));
             EXPECT_GE(loaded.attempts, 2) << "the finish before and this start";
         }},
        {"the par pilot's result", recordPath,
         [&store] {
             EXPECT_FALSE(store.UpdateOrKeep(kSeed, Field(), [](FieldRecord* precord, bool) {
                 precord->par = FieldPar();
                 precord->par.fNone = true;
             }));
         },
         [&store] {
             FieldRecord loaded;
             ASSERT_TRUE(store.Load(kSeed, Field(), &loaded));
             EXPECT_TRUE(loaded.par.fNone);
         }},
        {"--verify", settingsPath,
         [] {
             GameSettings::SetReadOnly(true);
             EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
             GameSettings::SetReadOnly(false);
         },
         [] {}},
    };
    for (bool fWithTemp : {false, true}) {
        for (const auto& step : steps) {
            const std::string what = std::string(step.what) + (fWithTemp ? ", temp file made" : ", no temp file");
            StoppedHolder holder(step.lockedPath, fWithTemp);
            ASSERT_TRUE(holder.IsReady()) << what;
            testing::internal::CaptureStderr();
            // The holder stays stopped until it is released below, so a
            // step that returns at all did not wait for it; one that would
            // wait for ever is stopped by the watchdog, which lets the
            // holder go after far longer than any bounded wait.
            bool fFroze = false;
            {
                StepWatchdog watchdog([&holder, &fFroze] {
                    fFroze = true;
                    holder.Release();
                });
                step.act();
            }
            testing::internal::GetCapturedStderr();
            EXPECT_FALSE(fFroze) << what << ": waited until the lock's holder was gone";
            if (fWithTemp) {
                EXPECT_TRUE(fs::exists(step.lockedPath + ".tmp-AAAAAA"))
                    << what << ": a live writer's file was removed";
            }

            holder.Release();
            testing::internal::CaptureStderr();
            GameSettings::WritePendingChanges();
            RecordStore::OfferPending();
            testing::internal::GetCapturedStderr();
            EXPECT_FALSE(GameSettings::HasPendingChanges()) << what;
            EXPECT_FALSE(RecordStore::HasPendingOffers()) << what;
            step.check();
            // The next start clears what the dead holder left.
            SettingsStoreForTests::ReloadFromDisk();
            GameSettings::GetIntParam(SettingKey::kMouseInvert);
            RecordStore::RemoveStaleTempFiles(m_records);
            EXPECT_FALSE(fs::exists(step.lockedPath + ".tmp-AAAAAA")) << what;
        }
    }
}

namespace {

// What a kill at the fsync of a temporary file of this kind stops.
const char* g_szKillAt = nullptr;

void KillAtSync(const std::string& tempPath)
{
    if (g_szKillAt && fs::path(tempPath).filename().string().find(g_szKillAt) != std::string::npos)
        raise(SIGKILL);
}

} // namespace

// SIGKILL at the fsync of each file a race finish writes: the next start
// leaves no temporary file, and the record names a recording of its own time.
TEST_F(SharedFiles, AKillMidWriteLeavesNoTempFilesAndARecordThatAgreesWithItsReplay)
{
    const struct {
        const char* what;
        const char* killAt;
    } points[] = {
        {"the best replay", "best-"},
        {"the record", ".json.tmp-"},
        {"the race replay", "race-"},
        {"the settings", "settings.json.tmp-"},
    };
    for (const auto& point : points) {
        fs::remove_all(m_records);
        fs::remove_all(m_replays);
        RecordStore store(m_records);
        // The record that stands before: its own recording beside it.
        ASSERT_TRUE(store.Offer(kSeed, Field(), RunOf(60000), nullptr, nullptr, ReplayTextOf(60000))) << point.what;

        const pid_t pid = fork();
        if (pid == 0) {
            g_szKillAt = point.killAt;
            SetBeforeSyncHook(KillAtSync);
            SettingsStoreForTests::ReloadFromDisk();
            // A race finish, in the game's order: record with best replay,
            // the race's own recording, then the five best.
            store.Offer(kSeed, Field(), RunOf(50000), nullptr, nullptr, ReplayTextOf(50000));
            ReplayArchive(m_replays).SaveRaceReplay(kSeed, ReplayTextOf(50000));
            RankRaceTimeInStore(50, kcTimes);
            _exit(3); // the kill point was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << point.what << ": not killed there";

        // The next start.
        RecordStore::RemoveStaleTempFiles(m_records);
        SettingsStoreForTests::ReloadFromDisk();
        GameSettings::GetIntParam(SettingKey::kMouseInvert);
        EXPECT_EQ(TempFilesUnder(m_data.Path()), std::vector<std::string>()) << point.what;
        EXPECT_EQ(TempFilesUnder(m_settings.Folder()), std::vector<std::string>()) << point.what;
        FieldRecord loaded;
        ASSERT_TRUE(store.Load(kSeed, Field(), &loaded)) << point.what;
        Replay best;
        std::string reason;
        ASSERT_TRUE(LoadReplayFile(m_replays + "/" + loaded.replayFile, &best, &reason))
            << point.what << ": " << reason;
        EXPECT_EQ(best.result.ms, loaded.bestMs) << point.what;
    }
}

// A lock's holder removes its file as it lets go, so none stays behind,
// while copies that wait on the removed file still exclude each other; and
// race recordings saved in the same second each get a name of their own.
TEST_F(SharedFiles, LockFilesGoAwayYetCopiesStillTakeTurnsAndNamesNeverCollide)
{
    fs::create_directories(m_records);
    const std::string counted = m_records + "/counted";
    std::ofstream(counted) << 0;
    constexpr int kcCopies = 12, kcTurns = 150;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kcCopies; ++copy) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(go[1]);
            char byte;
            if (read(go[0], &byte, 1) != 0)
                _exit(2);
            for (int turn = 0; turn < kcTurns;) {
                FileLock lock(counted, LockWait::kFull);
                // Every wait is bounded, and on a busy machine the other
                // copies' turns can outlast the bound: a copy then waits
                // again, as the game keeps its change and tries later.
                if (!lock.IsHeld() && lock.TimedOut())
                    continue;
                if (!lock.IsHeld())
                    _exit(3);
                // Read, a pause for another copy to slip in, write.
                int value = 0;
                std::ifstream(counted) >> value;
                if (turn % 16 == 0)
                    usleep(200);
                std::ofstream(counted) << value + 1;
                ++turn;
            }
            ReplayArchive(m_replays).SaveRaceReplay(kSeed, ReplayTextOf(1000 + copy));
            _exit(0);
        }
        copies.push_back(pid);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t pid : copies) {
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    int value = 0;
    std::ifstream(counted) >> value;
    EXPECT_EQ(value, kcCopies * kcTurns) << "no turn lost to a copy holding a removed file's lock";
    EXPECT_FALSE(fs::exists(counted + ".lock"));
    // The lock files earlier releases left go at the next start, unless held.
    std::ofstream(m_records + "/0000002T-old.json.lock").put('\n');
    {
        StoppedHolder holder(m_records + "/0000002T-held.json", false);
        ASSERT_TRUE(holder.IsReady());
        RecordStore::RemoveStaleTempFiles(m_records);
        EXPECT_FALSE(fs::exists(m_records + "/0000002T-old.json.lock"));
        EXPECT_TRUE(fs::exists(m_records + "/0000002T-held.json.lock"));
    }

    std::vector<std::string> texts;
    for (const auto& entry : fs::directory_iterator(m_replays)) {
        std::ifstream in(entry.path());
        texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts.size(), size_t(kcCopies));
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "a recording saved over another";
}

namespace {

// A folder of its own mount of a small tmpfs at path, in a mount namespace
// of this process alone (it must be a forked child); false where the system
// allows none.
bool MountSmallFolder(const std::string& path, const char* size)
{
    if (unshare(geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return mount("vortlane-test", path.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

// Fills the folder's file system to the last byte.
void FillUp(const std::string& path)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
}

} // namespace

// On a nearly full data folder a best run's recording and its record come
// first: the oldest recordings of other races make room for them, and the
// par pilot's recordings that earlier releases left are pruned. A full disk
// is named as such in the settings' last line.
TEST_F(SharedFiles, ABestRunsFilesComeFirstOnANearlyFullFolder)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (!MountSmallFolder(m_data.Path(), "640k"))
            _exit(77);
        fs::create_directories(m_records);
        fs::create_directories(m_replays);
        fs::create_directories(m_data / "config");
        const std::string code = FieldCodeFromSeed(kSeed);
        for (int i = 10; i < 30; ++i)
            std::ofstream(m_replays + "/race-20260101-0000" + std::to_string(i) + "-" + code + ".vlreplay")
                << std::string(20000, 'r');
        std::ofstream(m_replays + "/par-" + code + "-0.vlreplay") << std::string(60000, 'p');
        FillUp(m_data / "filler");
        // A best run's recording of some thousand ticks.
        Replay replay;
        replay.build = RaceBuildVersion();
        replay.seed = kSeed;
        replay.settings = Field();
        for (int i = 0; i < 6000; ++i) {
            ReplayTick tick;
            tick.dtUs = 16667;
            tick.turnX = float(i % 97) / 100.0f;
            tick.turnY = float(i % 89) / 100.0f;
            replay.AddTick(tick);
        }
        replay.result.ms = 50000;
        replay.result.gates = 8;
        const std::string text = ReplayToText(replay);
        RecordStore store(m_records);
        if (!store.Offer(kSeed, Field(), RunOf(50000), nullptr, nullptr, text))
            _exit(1);
        FieldRecord loaded;
        if (!store.Load(kSeed, Field(), &loaded) || loaded.bestMs != 50000)
            _exit(2);
        std::ifstream in(m_replays + "/" + loaded.replayFile);
        if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) != text)
            _exit(3);
        if (fs::exists(m_replays + "/race-20260101-000010-" + code + ".vlreplay") ||
            !fs::exists(m_replays + "/race-20260101-000029-" + code + ".vlreplay"))
            _exit(4); // the oldest made room, the newest stayed
        ReplayArchive(m_replays).PruneRaceReplays(ReplayArchive::kKeptRaceReplays);
        if (fs::exists(m_replays + "/par-" + code + "-0.vlreplay"))
            _exit(5);
        // The settings' last line on a disk that is full says so.
        FillUp(m_data / "filler-2");
        SettingsStoreForTests::UseFolder((m_data / "config").c_str());
        GameSettings::Initialize();
        testing::internal::CaptureStderr();
        GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
        GameSettings::WritePendingChanges();
        const std::string log = testing::internal::GetCapturedStderr();
        const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
        if (last.find(std::strerror(ENOSPC)) == std::string::npos || log.find("another copy") != std::string::npos) {
            std::fprintf(stderr, "%s", log.c_str());
            _exit(6);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not offered, 2: no record, 3: recording damaged, "
                                         "4: not the oldest made room, 5: par recording kept, "
                                         "6: the settings' last line does not say the disk is full";
}

// Two copies finishing at almost the same moment: each ranks its time in
// one read-insert-write under the lock, so neither time is lost.
TEST_F(SharedFiles, TwoCopiesRankingAtOnceKeepBothTimes)
{
    for (int delayMs : {0, 5, 20}) {
        for (int round = 0; round < 3; ++round) {
            const int zeros[kcTimes] = {};
            GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, zeros, kcTimes);
            int go[2];
            ASSERT_EQ(pipe(go), 0);
            std::vector<pid_t> copies;
            for (int copy = 0; copy < 2; ++copy) {
                const pid_t pid = fork();
                if (pid == 0) {
                    close(go[1]);
                    SettingsStoreForTests::ReloadFromDisk();
                    GameSettings::GetIntParam(SettingKey::kRaceTimes); // loaded before the race ends
                    char byte;
                    if (read(go[0], &byte, 1) != 0)
                        _exit(2);
                    if (copy == 1)
                        usleep(useconds_t(delayMs) * 1000);
                    RankRaceTimeInStore(100 + copy, kcTimes);
                    // The other copy's write may outlast the bounded wait
                    // (an fsync on a busy disk): the time is ranked again
                    // under the lock once it is free, as the game's next
                    // write would.
                    for (int tries = 0; GameSettings::HasPendingChanges() && tries < 120; ++tries)
                        GameSettings::WritePendingChanges();
                    _exit(GameSettings::HasPendingChanges() ? 3 : 0);
                }
                copies.push_back(pid);
            }
            close(go[0]);
            close(go[1]); // both start now
            for (pid_t pid : copies) {
                int status = 0;
                EXPECT_EQ(waitpid(pid, &status, 0), pid);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            }
            SettingsStoreForTests::ReloadFromDisk();
            EXPECT_EQ(StoredTimes(), (std::vector<int>{100, 101, 0, 0, 0})) << delayMs << " ms apart, round " << round;
        }
    }
}
