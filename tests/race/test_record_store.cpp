// SPDX-License-Identifier: MIT
#include "race/FieldCode.h"
#include "race/RaceRules.h"
#include "race/RecordStore.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Tests the store that keeps one record per field, keyed by seed and field settings, and the ghost
// path held in a record. RunOf builds a finished run, Offer or Update merges it into what is on
// disk, and Load reads it back for comparison. Other tests write edited text straight to the
// store's path to see what Load refuses, drops or ignores. The state that counts is on disk, so
// two stores on one folder see each other's writes.
const uint32_t kSeed = 0x00C0FFEEu;

// Builds a finish with even splits and a ghost point each quarter second. For 120000 ms and eight
// gates splitsMs[3] is 120000 * 4 / 8 = 60000; multiplying first keeps the last split equal to ms.
// Tests below search the JSON for numbers that follow from this, such as 11250 and
// [250,0.25,1.0,-2.0].
FieldRecord RunOf(int64_t ms)
{
    FieldRecord run;
    run.bestMs = ms;
    run.date = "2026-12-18";
    for (int i = 0; i < kRaceGateCount; ++i)
        run.splitsMs[i] = ms * (i + 1) / kRaceGateCount;
    run.replayFile = "best-run.vlreplay";
    for (int64_t t = 0; t <= ms; t += 250)
        run.ghost.Append(GhostPoint{t, float(t) / 1000.0f, 1.0f, -2.0f});
    return run;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next line reads them. The parent folder must already exist.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class RecordStores : public ::testing::Test {
protected:
    // Must stay above m_folder: members are built in order of declaration, and that path is made
    // from this one.
    TempFolder m_temp{"records"};
    // Made by the store itself on its first write.
    const std::string m_folder = m_temp / "records";
};

} // namespace

// Offer returns whether the best time changed. Its two optional outputs describe the record as it
// was before the run, whether or not the run beat it.
TEST_F(RecordStores, KeepsTheFasterRunAndReportsTheOneBefore)
{
    RecordStore store(m_folder);
    FieldRecord loaded;
    EXPECT_FALSE(store.Load(kSeed, DefaultFieldSettings(), &loaded));

    // Starts as true so that the false expected below proves Offer wrote to it.
    bool fHad = true;
    EXPECT_TRUE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(120000), nullptr, &fHad));
    EXPECT_FALSE(fHad);
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 120000);
    EXPECT_EQ(loaded.date, "2026-12-18");
    EXPECT_EQ(loaded.splitsMs[3], 60000);
    EXPECT_EQ(loaded.replayFile, "best-run.vlreplay");
    EXPECT_EQ(loaded.ghost.Points().size(), RunOf(120000).ghost.Points().size());

    // Slower or equal: nothing changes on disk.
    FieldRecord previous;
    // False means the best time stood, not that the run was ignored: a slower run still counts as
    // a finish and can improve a best segment, as the par test below shows.
    EXPECT_FALSE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(130000), &previous, &fHad));
    EXPECT_TRUE(fHad);
    EXPECT_EQ(previous.bestMs, 120000);
    EXPECT_FALSE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(120000)));
    EXPECT_TRUE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(95500), &previous));
    EXPECT_EQ(previous.bestMs, 120000);
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 95500);

    // Other field settings or another seed are another field.
    FieldSettings half = DefaultFieldSettings();
    // One changed setting is enough for a separate file, so the path depends on the settings as
    // well as the seed.
    half.densityCenter = 0.25f;
    EXPECT_FALSE(store.Load(kSeed, half, &loaded));
    EXPECT_FALSE(store.Load(kSeed + 1, DefaultFieldSettings(), &loaded));
    EXPECT_NE(store.PathFor(kSeed, half), store.PathFor(kSeed, DefaultFieldSettings()));
}

// The second store found no record at its Load, yet its 110000 loses to the 100000 written
// meanwhile. Offer must therefore compare with the file as it is at that moment; relying on the
// earlier Load would overwrite the faster run.
TEST_F(RecordStores, ASecondCopyNeverLosesTheFirstCopysRecord)
{
    // Both copies start the race before either has a record.
    RecordStore first(m_folder), second(m_folder);
    FieldRecord none;
    EXPECT_FALSE(first.Load(kSeed, DefaultFieldSettings(), &none));
    EXPECT_FALSE(second.Load(kSeed, DefaultFieldSettings(), &none));
    EXPECT_TRUE(first.Offer(kSeed, DefaultFieldSettings(), RunOf(100000)));
    FieldRecord previous;
    EXPECT_FALSE(second.Offer(kSeed, DefaultFieldSettings(), RunOf(110000), &previous));
    EXPECT_EQ(previous.bestMs, 100000);
    FieldRecord loaded;
    ASSERT_TRUE(first.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 100000);
}

// Load must refuse each damaged text, rename the file with .corrupt added and its bytes unchanged,
// and leave the path free for the next finish. That finish of 100000 ms is accepted although the
// text came from a 90000 ms record, so nothing of a refused file is compared against.
TEST_F(RecordStores, UnusableFilesAreMovedAsideAndNeverCrash)
{
    RecordStore store(m_folder);
    const std::string path = store.PathFor(kSeed, DefaultFieldSettings());
    const std::string good = RecordStore::ToText(kSeed, DefaultFieldSettings(), RunOf(90000));
    // Edits the first match in the good text. The match is checked, because a pattern that no
    // longer occurs would leave the record valid and the case would test nothing.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Some time cases are values a careless integer read would let through: 18446744073709551615
    // is 2^64 - 1 and turns into -1 as a signed 64-bit value, and 90000.5 would lose its fraction.
    // The good splits run from 11250 to 90000, so 90001 lies one millisecond past the finish. The
    // junk text passes its length of 5 because it begins with a zero byte, which would otherwise
    // end it at once.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not an object", "[1, 2, 3]"},
        {"wrong format", replace("vortlane-record", "something-else")},
        {"newer version", replace("\"version\":1", "\"version\":2")},
        // A record of the C library's generator timed another field.
        {"older race rules", replace("\"rules\":" + std::to_string(kRaceRulesVersion) + ",", "")},
        {"other race rules", replace("\"rules\":" + std::to_string(kRaceRulesVersion), "\"rules\":99")},
        {"other field", replace(FieldCodeFromSeed(kSeed), FieldCodeFromSeed(kSeed + 1))},
        {"other settings", replace("\"_AsteroidsDensityCenter\":0.5", "\"_AsteroidsDensityCenter\":0.25")},
        {"negative time", replace("\"best_ms\":90000", "\"best_ms\":-5")},
        {"huge time", replace("\"best_ms\":90000", "\"best_ms\":18446744073709551615")},
        {"fractional time", replace("\"best_ms\":90000", "\"best_ms\":90000.5")},
        {"splits out of order", replace("[11250,22500", "[22500,11250")},
        {"a split past the finish", replace("78750,90000]", "78750,90001]")},
        {"seven splits", replace("[11250,22500,", "[22500,")},
        {"ghost not a number", replace("[250,0.25,1.0,-2.0]", "[250,1e999,1.0,-2.0]")},
        {"ghost back in time", replace("[250,0.25", "[0,0.25")},
        {"ghost point short", replace("[250,0.25,1.0,-2.0]", "[250,0.25]")},
        {"a replay outside the folder", replace("best-run.vlreplay", "../../settings.json")},
        {"binary junk", std::string("\x00\xff\xfe{\"", 5)},
        // Used to be parsed whole: +0.7 s and +100 MB at every race start.
        {"deep nesting under an unknown key",
         replace("\"format\"", "\"future\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"format\"")},
    };
    for (const auto& c : cases) {
        // The store makes the folder on its first write, but WriteAll needs it before that.
        fs::create_directories(m_folder);
        // A file left by the case before could otherwise pass for this one's moved copy.
        fs::remove(path + ".corrupt");
        WriteAll(path, c.text);
        FieldRecord loaded;
        EXPECT_FALSE(store.Load(kSeed, DefaultFieldSettings(), &loaded)) << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what << ": not moved aside";
        EXPECT_EQ(ReadAll(path + ".corrupt"), c.text) << c.what;
        // The next run on the field writes a fresh record.
        EXPECT_TRUE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(100000))) << c.what;
        fs::remove(path);
    }

    // Unknown fields of a newer build are ignored; the record stays usable.
    WriteAll(path, replace("\"format\"", "\"future\":[1,2],\"format\""));
    FieldRecord loaded;
    EXPECT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 90000);

    // Far too big to be a record: refused unread.
    WriteAll(path, std::string(RecordStore::kMaxFileBytes + 1, ' '));
    EXPECT_FALSE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_FALSE(fs::exists(path));
}

// Update hands the callback the stored record, or a new one if there is none, and saves what the
// callback leaves in it. What a writer does not touch has to come through: the attempt survives
// the par, and the par survives both offers.
TEST_F(RecordStores, ParAttemptsAndBestSegmentsSurviveEveryWrite)
{
    RecordStore store(m_folder);
    // A race started counts before anything is finished.
    ASSERT_TRUE(store.Update(kSeed, DefaultFieldSettings(), [](FieldRecord* precord, bool fExisted) {
        EXPECT_FALSE(fExisted);
        ++precord->attempts;
        precord->lastRaced = "2026-12-17";
    }));
    FieldRecord loaded;
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    // A started race leaves a record without a best time, so a successful Load does not mean there
    // is a run to show; HasBest tells.
    EXPECT_FALSE(loaded.HasBest());
    EXPECT_EQ(loaded.attempts, 1);
    EXPECT_TRUE(loaded.par.IsWanted());

    // The pilot's par arrives, then two finishes.
    ASSERT_TRUE(store.Update(kSeed, DefaultFieldSettings(), [](FieldRecord* precord, bool) {
        precord->par.ms = 80000;
        for (int i = 0; i < kRaceGateCount; ++i)
            precord->par.splitsMs[i] = 10000 * (i + 1);
        precord->par.ghost.Append(GhostPoint{0, 1.0f, 2.0f, 3.0f});
    }));
    // Splits count from the start, so this run's segments are 2000, 28000 and then 15000 each,
    // against 12500 for those of the 100000 run.
    FieldRecord slowStart = RunOf(120000);
    slowStart.splitsMs[0] = 2000; // a slower run, but the quickest to the first gate
    EXPECT_TRUE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(100000)));
    EXPECT_FALSE(store.Offer(kSeed, DefaultFieldSettings(), slowStart));
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 100000);
    EXPECT_EQ(loaded.finishes, 2);
    // Update counted one start, yet two finishes are stored; attempts reads 2 and so does not fall
    // below the finishes.
    EXPECT_EQ(loaded.attempts, 2);
    EXPECT_EQ(loaded.lastRaced, "2026-12-18");
    EXPECT_EQ(loaded.par.ms, 80000);
    EXPECT_EQ(loaded.par.splitsMs[7], 80000);
    EXPECT_EQ(loaded.par.ghost.Points().size(), 1u);
    // The slower run's first stretch and the best run's other seven.
    EXPECT_EQ(loaded.bestSegmentsMs[0], 2000);
    EXPECT_EQ(loaded.bestSegmentsMs[1], 12500);
    // The sum, 89500 ms, is below either finish because it joins stretches of both runs.
    EXPECT_EQ(loaded.BestPossibleMs(), 2000 + 7 * 12500);
}

// The list is sorted by time and cut to ten, while finishes counts all twelve. 180000 and 190000
// drop out; both runs of 120000 stay, since equal times are not merged.
TEST_F(RecordStores, KeepsTheTenFastestRunsWithTheirDates)
{
    RecordStore store(m_folder);
    // Twelve finishes in a mixed order, one tied with an earlier run.
    const int64_t atimes[] = {150000, 120000, 180000, 110000, 130000, 125000,
                              170000, 140000, 160000, 115000, 120000, 190000};
    int day = 1;
    for (int64_t ms : atimes) {
        FieldRecord run = RunOf(ms);
        // The day follows the order of the offers, so a date tells which offer a kept run came
        // from: 2027-01-04 is the fourth, 110000. The padding keeps it at two digits.
        run.date = "2027-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
        ++day;
        store.Offer(kSeed, DefaultFieldSettings(), run);
    }
    FieldRecord loaded;
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    ASSERT_EQ(loaded.runs.size(), size_t(FieldRecord::kKeptRuns));
    const int64_t aexpected[] = {110000, 115000, 120000, 120000, 125000, 130000, 140000, 150000, 160000, 170000};
    for (size_t i = 0; i < loaded.runs.size(); ++i)
        EXPECT_EQ(loaded.runs[i].ms, aexpected[i]) << i;
    EXPECT_EQ(loaded.runs[0].ms, loaded.bestMs);
    EXPECT_EQ(loaded.runs[0].date, "2027-01-04");
    // The earlier of two equal times stands first.
    EXPECT_EQ(loaded.runs[2].date, "2027-01-02");
    EXPECT_EQ(loaded.runs[3].date, "2027-01-11");
    EXPECT_EQ(loaded.finishes, 12);

    // A record file of the form before runs were kept reads with its best
    // run alone, and what cannot be a run is left out.
    const std::string path = store.PathFor(kSeed, DefaultFieldSettings());
    std::string text = RecordStore::ToText(kSeed, DefaultFieldSettings(), RunOf(100000));
    // The cut goes from the comma before the key to the first closing bracket after it, which
    // leaves valid JSON as long as no entry of the list holds an array of its own.
    const size_t iRuns = text.find(",\"runs\":");
    ASSERT_NE(iRuns, std::string::npos) << text;
    const std::string older = text.substr(0, iRuns) + text.substr(text.find(']', iRuns) + 1);
    ASSERT_EQ(older.find("runs"), std::string::npos) << older;
    WriteAll(path, older);
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    ASSERT_EQ(loaded.runs.size(), 1u);
    EXPECT_EQ(loaded.runs[0].ms, 100000);
    EXPECT_EQ(loaded.runs[0].date, "2026-12-18");
    // 90000 contradicts the record's best time, -5 is no time and 7 is no object. The best run is
    // missing from this list and is filled in from the record itself, which gives 100000 and
    // 130000.
    WriteAll(path,
             text.substr(0, iRuns) +
                 ",\"runs\":[{\"ms\":90000,\"date\":\"x\"},{\"ms\":-5},7,{\"ms\":130000,\"date\":\"2026-12-19\"}]" +
                 text.substr(text.find(']', iRuns) + 1));
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    ASSERT_EQ(loaded.runs.size(), 2u) << "faster than the best, negative and not a run: left out";
    EXPECT_EQ(loaded.runs[0].ms, 100000);
    EXPECT_EQ(loaded.runs[1].ms, 130000);
}

// A par can be stored before the field is raced. Such a record stays out of the listing, but Load
// still finds it. The first attempt or finish carries the par into the regular record, and the
// file at UnracedPathFor must then be gone.
TEST_F(RecordStores, AParOfAFieldNeverRacedListsNoField)
{
    RecordStore store(m_folder);
    auto setPar = [](FieldRecord* precord, bool) {
        precord->par.ms = 80000;
        for (int i = 0; i < kRaceGateCount; ++i)
            precord->par.splitsMs[i] = 10000 * (i + 1);
    };
    ASSERT_TRUE(store.Update(kSeed, DefaultFieldSettings(), setPar));
    EXPECT_TRUE(store.ListNewestFirst(DefaultFieldSettings()).empty());
    FieldRecord loaded;
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.par.ms, 80000);
    EXPECT_FALSE(loaded.WasRaced());

    // Raced once: the record lists the field and holds the par.
    ASSERT_TRUE(store.Update(kSeed, DefaultFieldSettings(), [](FieldRecord* precord, bool fExisted) {
        // A par alone already counts as an existing record.
        EXPECT_TRUE(fExisted);
        ++precord->attempts;
    }));
    ASSERT_EQ(store.ListNewestFirst(DefaultFieldSettings()).size(), 1u);
    EXPECT_FALSE(fs::exists(store.UnracedPathFor(kSeed, DefaultFieldSettings())));
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.par.ms, 80000);
    EXPECT_EQ(loaded.attempts, 1);

    // A finish offered straight onto a par alone keeps the par too.
    const uint32_t other = kSeed + 1;
    ASSERT_TRUE(store.Update(other, DefaultFieldSettings(), setPar));
    ASSERT_TRUE(store.Offer(other, DefaultFieldSettings(), RunOf(95000)));
    ASSERT_TRUE(store.Load(other, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.par.ms, 80000);
    EXPECT_EQ(loaded.bestMs, 95000);
    EXPECT_FALSE(fs::exists(store.UnracedPathFor(other, DefaultFieldSettings())));
    EXPECT_EQ(store.ListNewestFirst(DefaultFieldSettings()).size(), 2u);
}

// A damaged record is refused whole, but a damaged par costs just the par: it reads as 0 and is
// wanted again, while the best run stays usable.
TEST_F(RecordStores, AParThatCannotBeRightIsFlownAgain)
{
    RecordStore store(m_folder);
    FieldRecord withPar = RunOf(90000);
    withPar.par.ms = 60000;
    for (int i = 0; i < kRaceGateCount; ++i)
        withPar.par.splitsMs[i] = 7500 * (i + 1);
    const std::string good = RecordStore::ToText(kSeed, DefaultFieldSettings(), withPar);
    ASSERT_NE(good.find("\"par\":{\"ghost\":[],\"ms\":60000"), std::string::npos) << good;
    // Has no check of its own: if the pattern is absent, replace gets npos and throws
    // std::out_of_range, which fails the test.
    auto replace = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        return text.replace(text.find(from), from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        bool fWanted;
    } cases[] = {
        {"as written", good, false},
        {"negative", replace("\"ms\":60000", "\"ms\":-60000"), true},
        {"zero", replace("\"ms\":60000", "\"ms\":0"), true},
        {"over an hour", replace("\"ms\":60000", "\"ms\":3600001"), true},
        {"not a number", replace("\"ms\":60000", "\"ms\":\"fast\""), true},
        {"splits past the par", replace("52500,60000]", "52500,60001]"), true},
        {"missing", replace("\"par\":{", "\"unused\":{"), true},
    };
    const std::string path = store.PathFor(kSeed, DefaultFieldSettings());
    for (const auto& c : cases) {
        fs::create_directories(m_folder);
        WriteAll(path, c.text);
        FieldRecord loaded;
        ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded)) << c.what;
        EXPECT_EQ(loaded.bestMs, 90000) << c.what << ": the rest of the record stays";
        EXPECT_EQ(loaded.par.IsWanted(), c.fWanted) << c.what;
        EXPECT_EQ(loaded.par.ms, c.fWanted ? 0 : 60000) << c.what;
    }
    // "No par" is kept as such: the pilot is not sent again and again.
    WriteAll(path, replace("\"par\":{", "\"par\":{\"none\":true,"));
    FieldRecord loaded;
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_TRUE(loaded.par.fNone);
    EXPECT_FALSE(loaded.par.IsWanted());
}

// The listing goes by the files' write times and takes in the given settings alone: seed 10 was
// saved under other settings, and notes.json is no record.
TEST_F(RecordStores, ListsTheFieldsOfTheseSettingsNewestFirst)
{
    RecordStore store(m_folder);
    EXPECT_TRUE(store.ListNewestFirst(DefaultFieldSettings()).empty()); // no folder yet
    const uint32_t aseed[3] = {7, 8, 9};
    for (uint32_t seed : aseed)
        ASSERT_TRUE(store.Offer(seed, DefaultFieldSettings(), RunOf(100000)));
    FieldSettings half = DefaultFieldSettings();
    half.densityCenter = 0.25f;
    ASSERT_TRUE(store.Offer(10, half, RunOf(100000)));
    WriteAll(m_folder + "/notes.json", "{}");
    // The middle one raced again last.
    fs::last_write_time(store.PathFor(8, DefaultFieldSettings()),
                        fs::file_time_type::clock::now() + std::chrono::seconds(5));
    // The three offers may be written too close together to tell apart, so seed 8 was set five
    // seconds ahead and the order of the other two is left unchecked.
    const std::vector<RecordStore::Listing> listed = store.ListNewestFirst(DefaultFieldSettings());
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].seed, 8u);
    EXPECT_EQ(store.ListNewestFirst(half).size(), 1u);
}

// A failed write must leave the old file byte for byte and no temporary file beside it. The 80000
// run would beat the record, so the false result points to the write.
TEST_F(RecordStores, AFullDiskKeepsTheOldRecord)
{
    RecordStore store(m_folder);
    ASSERT_TRUE(store.Offer(kSeed, DefaultFieldSettings(), RunOf(100000)));
    const std::string path = store.PathFor(kSeed, DefaultFieldSettings());
    const std::string before = ReadAll(path);

    // A file size limit makes every write beyond a few bytes fail, as a
    // full disk would.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the store can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // Lowers the soft limit alone, since an unprivileged process cannot raise its hard limit
    // again.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The limit holds for the whole process, so it spans this one call and is lifted before the
    // checks read files and report.
    const bool fWritten = store.Offer(kSeed, DefaultFieldSettings(), RunOf(80000));
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(fWritten);
    EXPECT_EQ(ReadAll(path), before);
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    FieldRecord loaded;
    ASSERT_TRUE(store.Load(kSeed, DefaultFieldSettings(), &loaded));
    EXPECT_EQ(loaded.bestMs, 100000);
}

// Points are in milliseconds, reads in seconds. Between two points the position is interpolated
// linearly; before the first and after the last it stays at that end.
TEST(GhostPath, FollowsTheRecordedPointsInStepWithTheClock)
{
    GhostPath path;
    float x, y, z;
    EXPECT_FALSE(path.PositionAt(1.0, &x, &y, &z));
    path.Sample(0, 0.0f, 0.0f, 0.0f);
    path.Sample(40, 9.0f, 9.0f, 9.0f); // under a step after the last: dropped
    path.Sample(100, 1.0f, 2.0f, -4.0f);
    path.Sample(300, 3.0f, 2.0f, 0.0f);
    ASSERT_EQ(path.Points().size(), 3u);
    // Times must strictly rise: a second point at 300 would leave an interval of zero length to
    // interpolate over.
    EXPECT_FALSE(path.Append(GhostPoint{300, 0, 0, 0}));

    // 0.05 s lies halfway between the points at 0 and 100 ms, giving (0.5, 1, -2). 0.15 s is a
    // quarter of the way from 100 to 300 ms, so x = 1 + 0.25 * 2 = 1.5 and z = -4 + 0.25 * 4 = -3.
    const struct {
        double seconds;
        float x, y, z;
    } cases[] =
        {
            {0.0, 0, 0, 0},
            {0.05, 0.5f, 1.0f, -2.0f},
            {0.1, 1, 2, -4},
            {0.2, 2, 2, -2},
            {0.3, 3, 2, 0},
            {5.0, 3, 2, 0},
            {-1.0, 0, 0, 0},
            {0.15, 1.5f, 2.0f, -3.0f},
            {0.05, 0.5f, 1.0f, -2.0f}, // backwards again after a later read
        };
    // The reads jump back and forth on one path, so a position must not depend on the read before
    // it.
    for (const auto& c : cases) {
        ASSERT_TRUE(path.PositionAt(c.seconds, &x, &y, &z));
        EXPECT_FLOAT_EQ(x, c.x) << c.seconds;
        EXPECT_FLOAT_EQ(y, c.y) << c.seconds;
        EXPECT_FLOAT_EQ(z, c.z) << c.seconds;
    }
}
