// SPDX-License-Identifier: MIT
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsTable.h"
#include "settings/SettingsText.h"
#include "support/TestFolders.h"
#include "support/SettingsStoreForTests.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using Json = nlohmann::json;

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so a test that
// must tell the two apart also calls Exists. Binary mode keeps the bytes as they are for exact
// comparison.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and a reload
// on the next line sees the whole text. An existing file is overwritten in place; a failed write
// goes unreported.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Finds out by opening the file for reading. On a FIFO that would wait for a writer, so the test
// of odd file shapes asks StampOf instead.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Names in sorted order, because readdir promises none and the tests compare with literal lists.
// Names starting with a dot are left out, and a folder that can't be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1 and an
// empty log gives 0.
int CountLines(const std::string& text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

// Holds at most 63 bytes and the terminator. The font names compared through it are shorter; the
// 4000-character one is never read this way.
std::string String(const char* key)
{
    char buffer[64];
    GameSettings::GetStringParam(key, buffer, sizeof buffer);
    return buffer;
}

// The log of act, run while files cannot grow past 1 KiB (root ignores
// permissions, not this): a settings file of more fails to be written,
// while the captured log lines do not.
std::string LogWithWritesFailing(const std::function<void()>& act)
{
    struct rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return "getrlimit failed";
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &tiny);
    testing::internal::CaptureStderr();
    act();
    std::string log = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    return log;
}

// Each test gets its own empty settings folder and this run's defaults.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_temp.Path().empty());
        m_folder = m_temp.Path();
        m_file = m_folder + "/settings.json";
        UseFolder(m_folder);
    }
    void TearDown() override { SettingsStoreForTests::UseFolder(nullptr); }
    static void UseFolder(const std::string& folder) { SettingsStoreForTests::UseFolder(folder.c_str()); }
    // What the next run of the game would see.
    static void Restart() { SettingsStoreForTests::ReloadFromDisk(); }
    Json StoredJson() const { return Json::parse(ReadFile(m_file)); }

    TempFolder m_temp{"settings"};
    std::string m_folder;
    std::string m_file;
};

TEST_F(Settings, FirstRunReadsTheDefaultsAndWritesNothing)
{
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustDown), 's');
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), 0x1B);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), -1);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness), 7);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kShowFPS), 0.0f); // registered as an int
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityEdge), 0.01f);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMouseDeadCenterPct), 0.05f);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndHigh), 50.0f);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.5f);
    EXPECT_EQ(String(SettingKey::kFPSFontName), "Helvetica");
    EXPECT_EQ(String(SettingKey::kCockpitTimerFontName), "Courier");
    // Filled with nines so that the zeros checked below must have been written by the getter.
    int times[5] = {9, 9, 9, 9, 9};
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    for (int time : times)
        EXPECT_EQ(time, 0);

    // Unknown keys read as no value at all.
    EXPECT_EQ(GameSettings::GetIntParam("NoSuchKey"), 0);
    EXPECT_EQ(GameSettings::GetUniCharParam("NoSuchKey"), 0);
    EXPECT_EQ(String("NoSuchKey"), "");
    // The whole folder is checked, so reads alone may not even leave the lock file that writes
    // leave behind.
    EXPECT_TRUE(FolderEntries(m_folder).empty()) << "defaults must never reach the file";
}

// Code that runs before main's start-up (say, a command-line option read
// early) sees the player's values and, for the rest, the table's defaults.
TEST_F(Settings, BeforeInitializeReadsThePlayersValuesOverTheDefaults)
{
    GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
    SettingsStoreForTests::ReloadFromDisk();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
    EXPECT_EQ(String(SettingKey::kFPSFontName), "Helvetica");
}

TEST_F(Settings, EveryKindRoundTripsInTheRunAndAfterARestart)
{
    // The values set here differ from the defaults, for example 65 against 50 for FogEndHigh and 3
    // against -1 for the track index, so a read that fell back to a default would fail.
    const int times[5] = {41, 57, 63, 0, 0};
    GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
    GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, 3);
    GameSettings::SetFloatParam(SettingKey::kFogEndHigh, 65.0f);
    GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.2f);
    GameSettings::SetStringParam(SettingKey::kFPSFontName, "Liberation Sans");
    GameSettings::SetUniCharParam(SettingKey::kKeyDefaultThrustUp, 0xE9);     // é, two bytes in UTF-8
    GameSettings::SetUniCharParam(SettingKey::kKeyDefaultThrustDown, 0xF700); // the up-arrow key code
    GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, times, 5);

    // The first pass reads what was just set, then Restart at its end makes the second pass read
    // the same values back from the file.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same run" : "after restart");
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 0);
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMusicLastTrackIndex), 3);
        EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndHigh), 65.0f);
        EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.2f);
        EXPECT_EQ(String(SettingKey::kFPSFontName), "Liberation Sans");
        EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 0xE9);
        EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustDown), 0xF700);
        int read[5] = {};
        GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, read, 5);
        EXPECT_EQ(std::vector<int>(read, read + 5), std::vector<int>(times, times + 5));
        Restart();
    }

    // The file keeps each kind, holds only what the player set, and stays readable by hand.
    Json stored = StoredJson();
    // Eight keys were set above and eight are stored, so no default has slipped into the file
    // along with them.
    EXPECT_EQ(stored.size(), 8u);
    EXPECT_TRUE(stored["Fullscreen"].is_number_integer());
    EXPECT_TRUE(stored["FogEndHigh"].is_number_float());
    // The number in the file must be the double 0.2, not the float 0.2f widened to a double, which
    // is about 0.200000003. The float therefore has to be written in its short decimal form.
    EXPECT_EQ(stored["MusicVolume"].get<double>(), 0.2);
    EXPECT_EQ(stored["KeyDefaultThrustUp"], "\xC3\xA9");
    // Key characters are stored as UTF-8 text: 0xF700 becomes the three bytes EF 9C 80, as 0xE9
    // became C3 A9 above.
    EXPECT_EQ(stored["KeyDefaultThrustDown"], "\xEF\x9C\x80");
    EXPECT_EQ(stored["RaceTimes"], Json({41, 57, 63, 0, 0}));

    // Deleting the player's file brings the defaults back.
    std::remove(m_file.c_str());
    // Removing the file leaves the values in memory untouched; the restart is what makes the store
    // notice that they are gone.
    Restart();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 'w');
}

TEST_F(Settings, NumbersConvertBetweenIntAndFloat)
{
    GameSettings::SetIntParam(SettingKey::kFogStart, 7); // registered as a float
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogStart), 7.0f);

    // Reading a float as an int drops the fraction towards zero, so -2.9 gives -2 and not -3, and
    // a value beyond the int range stops at its end, so 3e9 gives 2147483647. The lowest int is
    // spelt as a difference because 2147483648 itself does not fit an int.
    struct {
        float stored;
        int asInt;
    } cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}, {3e9f, 2147483647}, {-3e9f, -2147483647 - 1}};
    // A key outside the table has no range to keep the value in.
    for (const auto& c : cases) {
        GameSettings::SetFloatParam("_SomeToolsNumber", c.stored);
        EXPECT_EQ(GameSettings::GetIntParam("_SomeToolsNumber"), c.asInt) << c.stored;
    }
}

TEST_F(Settings, ValuesOfTheWrongKindReadAsTheirDefault)
{
    WriteFile(m_file, R"({
        "Fullscreen": "no", "FogStart": [12], "_FPSFontName": 5, "KeyDefaultPause": 27,
        "RaceTimes": 30, "SoundVolume": {"x": 1}, "MouseInvert": 1, "FogEndLow": 30,
        "KeyDefaultThrustUp": "", "_CockpitTimerFontName": "Liberation Mono"
    })");
    SettingsStoreForTests::ReloadFromDisk();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogStart), 10.0f);
    EXPECT_EQ(String(SettingKey::kFPSFontName), "Helvetica");
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), 0x1B);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kSoundVolume), 1.0f);
    int times[5] = {9, 9, 9, 9, 9};
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    EXPECT_EQ(times[0], 0);
    // An empty text is a text: it reads as no character rather than the default.
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultThrustUp), 0);
    // Good values beside them keep theirs.
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndLow), 30.0f);
    EXPECT_EQ(String(SettingKey::kCockpitTimerFontName), "Liberation Mono");

    // Writing another key leaves the player's other entries as they were.
    GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, 1);
    EXPECT_EQ(StoredJson()["Fullscreen"], "no");
}

TEST_F(Settings, RaceTimesShorterOrLongerThanFive)
{
    WriteFile(m_file, R"({"RaceTimes": [50, "x", 70.9]})");
    SettingsStoreForTests::ReloadFromDisk();
    int times[5] = {9, 9, 9, 9, 9};
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    EXPECT_EQ(std::vector<int>(times, times + 5), (std::vector<int>{50, 0, 70, 0, 0}));

    const int seven[7] = {1, 2, 3, 4, 5, 6, 7};
    GameSettings::SetIntArrayParam(SettingKey::kRaceTimes, seven, 7);
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    EXPECT_EQ(std::vector<int>(times, times + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(StoredJson()["RaceTimes"].size(), 7u);

    int untouched = 9;
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, &untouched, 0);
    EXPECT_EQ(untouched, 9);
}

TEST_F(Settings, StringsAreCutToTheBufferOnACharacterBoundary)
{
    // The é takes two bytes, so "Café" needs five and a terminator, which just fits a buffer of 6.
    // A buffer of 5 has room for four bytes of text, which would split the é, so the whole
    // character is dropped and "Caf" remains. A buffer of 1 holds the terminator alone.
    GameSettings::SetStringParam(SettingKey::kFPSFontName, "Caf\xC3\xA9 Sans"); // "Café Sans"
    struct {
        int size;
        std::string expected;
    } cases[] = {{64, "Caf\xC3\xA9 Sans"}, {6, "Caf\xC3\xA9"}, {5, "Caf"}, {4, "Caf"}, {1, ""}};
    for (const auto& c : cases) {
        char buffer[64];
        // The filler makes a missing or misplaced terminator show up as extra characters in the
        // comparison.
        std::memset(buffer, 'x', sizeof buffer);
        GameSettings::GetStringParam(SettingKey::kFPSFontName, buffer, c.size);
        EXPECT_EQ(std::string(buffer), c.expected) << "buffer of " << c.size;
    }
    // A size of 0 leaves no room even for the terminator, so the byte must stay as it was.
    char untouched = 'x';
    GameSettings::GetStringParam(SettingKey::kFPSFontName, &untouched, 0);
    EXPECT_EQ(untouched, 'x');
    // A text read as a key character gives its first character.
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kCockpitTimerFontName), 'C');
}

TEST_F(Settings, AnUnparsableFileIsMovedAsideAndDefaultsUsed)
{
    const char* contents[] = {"{\"Fullscreen\": 0,", "[0, 1]", "", "\xFF\xFE garbage"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        std::remove((m_file + ".corrupt").c_str());
        WriteFile(m_file, content);
        SettingsStoreForTests::ReloadFromDisk();
        testing::internal::CaptureStderr();
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(log), 1) << log;
        EXPECT_FALSE(Exists(m_file));
        EXPECT_EQ(ReadFile(m_file + ".corrupt"), content);

        GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
        EXPECT_EQ(StoredJson(), Json({{"MouseInvert", 1}}));
        EXPECT_EQ(ReadFile(m_file + ".corrupt"), content);
    }
}

TEST_F(Settings, AFailedWriteKeepsTheOldFileAndTheValueInMemory)
{
    // Root ignores permissions, so fail the write with a file-size limit
    // that the settings file exceeds but the captured log line does not.
    GameSettings::SetStringParam(SettingKey::kFPSFontName, std::string(4000, 'f').c_str());
    GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
    const std::string before = ReadFile(m_file);
    const std::string log = LogWithWritesFailing([] { GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.2f); });

    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.2f);
    EXPECT_EQ(ReadFile(m_file), before);
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"settings.json"}))
        << "no temporary file or lock file left";

    // The next write that succeeds carries both values.
    GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
    Restart();
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kMusicVolume), 0.2f);
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
}

TEST_F(Settings, ASettingsFolderThatCannotBeMadeKeepsValuesForTheRun)
{
    const std::string blocker = m_folder + "/not-a-folder";
    // A regular file stands where a folder is needed, so creating anything below it fails for root
    // as well, which a folder without write permission would not ensure.
    WriteFile(blocker, "x");
    UseFolder(blocker + "/vortlane");
    testing::internal::CaptureStderr();
    GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(log), 1) << log;
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 0);
    EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(Settings, TheFolderIsCreatedOnFirstWrite)
{
    UseFolder(m_folder + "/a/b/vortlane");
    GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
    // Without the restart the value kept in memory could answer, even if no folder and no file had
    // been made.
    Restart();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 0);
    EXPECT_TRUE(Exists(m_folder + "/a/b/vortlane/settings.json"));
}

// Wraps inner in depth pairs of square brackets: Nested(2) is "[[0]]" and Nested(2, "1,2") is
// "[[1,2]]".
std::string Nested(int depth, const std::string& inner = "0")
{
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(SettingsText, CapsSizeAndDepthBeforeParsing)
{
    struct Case {
        const char* what;
        std::string text;
        SettingsTextVerdict verdict;
    };
    // The outer object counts as a level, so 31 arrays inside it reach the accepted 32 and 32
    // arrays are one too many. For the size cap, the text around the x's takes 8 bytes, so the cap
    // less 8 fits exactly and the cap less 7 is one byte over. The row of bare braces is not valid
    // JSON either, yet it must be reported as too deep, which shows that depth is judged before
    // parsing.
    const Case cases[] = {
        {"32 levels with the object", "{\"a\":" + Nested(31) + "}", kSettingsTextOk},
        {"33 levels", "{\"a\":" + Nested(32) + "}", kSettingsTextTooDeep},
        {"100,000 levels", "{\"a\":" + Nested(100000) + "}", kSettingsTextTooDeep},
        {"deep objects", std::string(40, '{') + std::string(40, '}'), kSettingsTextTooDeep},
        {"brackets inside a string do not nest", "{\"a\":\"" + std::string(100, '[') + "\\\"[\"}", kSettingsTextOk},
        {"exactly the cap", "{\"a\":\"" + std::string(kSettingsTextMaxBytes - 8, 'x') + "\"}", kSettingsTextOk},
        {"one byte over", "{\"a\":\"" + std::string(kSettingsTextMaxBytes - 7, 'x') + "\"}", kSettingsTextTooLarge},
        {"not an object", "[1]", kSettingsTextInvalid},
        {"a number out of double range", "{\"a\":1e400}", kSettingsTextInvalid},
        {"nothing", "", kSettingsTextInvalid},
    };
    for (const Case& c : cases) {
        Json values = Json::object();
        EXPECT_EQ(ParseSettingsText(c.text.data(), c.text.size(), &values), c.verdict) << c.what;
    }
}

TEST_F(Settings, HostileFileShapesAreMovedAsideWithoutWaitingOrGrowing)
{
    const std::string elsewhere = m_folder + "/elsewhere.json";
    WriteFile(elsewhere, "{\"Fullscreen\": 0}");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        // Read without end before: gigabytes, then bad_alloc.
        {"a link to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", m_file.c_str()), 0); }},
        // Slept in open() before, with a black window.
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0); }},
        // Kept as valid before; the first write then crashed the pretty printer.
        {"100,000 nested arrays", [&] { WriteFile(m_file, "{\"RaceTimes\":" + Nested(100000) + "}"); }},
        {"more than 1 MiB", [&] { WriteFile(m_file, "{\"a\":\"" + std::string(3 << 20, 'x') + "\"}"); }},
        {"a folder", [&] { ASSERT_EQ(mkdir(m_file.c_str(), 0700), 0); }},
        {"a link to a folder", [&] { ASSERT_EQ(symlink(m_folder.c_str(), m_file.c_str()), 0); }},
        {"a link to nothing", [&] { ASSERT_EQ(symlink((m_folder + "/gone").c_str(), m_file.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(m_file);
        std::filesystem::remove_all(m_file + ".corrupt");
        c.make();
        const FileStamp made = StampOf(m_file);
        SettingsStoreForTests::ReloadFromDisk();
        testing::internal::CaptureStderr();
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(CountLines(log), 1) << log;
        EXPECT_FALSE(StampOf(m_file).fExists);
        FileStamp aside = StampOf(m_file + ".corrupt");
        EXPECT_TRUE(aside.inode == made.inode && aside.device == made.device) << "the very file is moved aside";

        GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
        EXPECT_EQ(StoredJson(), Json({{"MouseInvert", 1}}));
    }
    EXPECT_EQ(ReadFile(elsewhere), "{\"Fullscreen\": 0}") << "a link's target is left alone";
}

// Dotfile managers keep settings.json as a link into their own folder: a
// link to a regular file of ours is read and written through, replaced in
// one step beside the file it leads to, and stays a link. A link to a file
// of another user is refused as before (testable as root only).
TEST_F(Settings, ALinkToOurOwnFileIsFollowedAndStaysALink)
{
    TempFolder dotfiles("dotfiles");
    const std::string target = dotfiles / "settings.json";
    WriteFile(target, "{\"Fullscreen\": 0}");
    ASSERT_EQ(symlink(target.c_str(), m_file.c_str()), 0);
    SettingsStoreForTests::ReloadFromDisk();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 0);
    GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
    // Another copy's change through the link reaches this one.
    WriteFile(target + ".new", "{\"Fullscreen\": 0, \"MouseInvert\": 1, \"Other\": 2}");
    ASSERT_EQ(rename((target + ".new").c_str(), target.c_str()), 0);
    SettingsStoreForTests::CheckFileAtNextRead();
    EXPECT_EQ(GameSettings::GetIntParam("Other"), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    struct stat info;
    ASSERT_EQ(lstat(m_file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(std::filesystem::read_symlink(m_file).string(), target);
    EXPECT_EQ(Json::parse(ReadFile(target)), Json({{"Fullscreen", 0}, {"MouseInvert", 1}, {"Other", 2}}));
    EXPECT_EQ(FolderEntries(dotfiles.Path()), (std::vector<std::string>{"settings.json"})) << "no temporary file";
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"settings.json"}));

    if (geteuid() != 0)
        return;
    ASSERT_EQ(chown(target.c_str(), 1, 1), 0);
    SettingsStoreForTests::ReloadFromDisk();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kFullscreen), 1) << "another user's file is not read";
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("a symbolic link"), std::string::npos) << log;
    ASSERT_EQ(lstat((m_file + ".corrupt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link itself is moved aside";
}

// When a write fails, the last line says why, and blames no other copy.
TEST_F(Settings, AFailedLastWriteSaysWhatHappened)
{
    GameSettings::SetStringParam(SettingKey::kFPSFontName, std::string(4000, 'f').c_str());
    const std::string log = LogWithWritesFailing([] {
        GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
        GameSettings::WritePendingChanges();
    });
    EXPECT_EQ(log.find("another copy"), std::string::npos) << log;
    const std::string last = log.substr(log.rfind('\n', log.size() - 2) + 1);
    EXPECT_NE(last.find("could not be written (" + std::string(std::strerror(EFBIG)) + ")"), std::string::npos) << log;
}

TEST_F(Settings, TheFileGrowsWithItsValuesNotWithTheirDepth)
{
    // 30 levels of a thousand numbers each: the pretty printer put every
    // number on a line of its own, indented 60 spaces.
    std::string inner;
    for (int i = 0; i < 1000; ++i)
        inner += i ? ",7" : "7";
    const std::string value = Nested(29, inner);
    const std::string original = "{\"_SomeToolsTable\":" + value + "}";
    WriteFile(m_file, original);
    SettingsStoreForTests::ReloadFromDisk();
    GameSettings::SetIntParam(SettingKey::kMouseInvert, 1);
    const std::string written = ReadFile(m_file);
    EXPECT_LT(written.size(), original.size() + 100);
    EXPECT_EQ(StoredJson()["_SomeToolsTable"], Json::parse(value));
    EXPECT_EQ(CountLines(written), 4) << "one key a line between the braces";
}

TEST_F(Settings, EachRefusedFileKeepsItsOwnSalvageCopy)
{
    // The second corrupt file used to overwrite the first one's copy.
    const int cFiles = kSettingsSalvageCopies + 2;
    for (int i = 0; i < cFiles; ++i) {
        WriteFile(m_file, "{\"RaceTimes\": [" + std::to_string(60 + i) + ",");
        SettingsStoreForTests::ReloadFromDisk();
        testing::internal::CaptureStderr();
        GameSettings::GetIntParam(SettingKey::kFullscreen);
        testing::internal::GetCapturedStderr();
    }
    // The newest at .corrupt, older ones numbered on, the oldest dropped.
    for (int age = 0; age < kSettingsSalvageCopies; ++age)
        EXPECT_EQ(ReadFile(SalvageCopyName(m_file, age)),
                  "{\"RaceTimes\": [" + std::to_string(60 + cFiles - 1 - age) + ",")
            << age;
    EXPECT_FALSE(Exists(SalvageCopyName(m_file, kSettingsSalvageCopies)));
    EXPECT_EQ(int(FolderEntries(m_folder).size()), kSettingsSalvageCopies) << "the copies alone: no lock file stays";
}

TEST_F(Settings, StaleTemporaryFilesOfOurOwnAreRemovedAtStart)
{
    // Left by copies killed mid-write; they used to pile up for ever.
    WriteFile(m_file, "{\"MouseInvert\": 1}");
    for (const char* name : {"settings.json.tmp-a1B2c3", "settings.json.tmp-XXXXXX", "settings.json.tmp-zzzzzz"})
        WriteFile(m_folder + "/" + name, "{");
    // Not ours: other names, and a folder that only looks like a temporary file.
    for (const char* name : {"settings.json.tmp-1234567", "other.json.tmp-a1B2c3", "settings.json.tmp-"})
        WriteFile(m_folder + "/" + name, "{");
    ASSERT_EQ(mkdir((m_folder + "/settings.json.tmp-folder").c_str(), 0700), 0);
    SettingsStoreForTests::ReloadFromDisk();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kMouseInvert), 1);
    EXPECT_EQ(FolderEntries(m_folder),
              (std::vector<std::string>{"other.json.tmp-a1B2c3", "settings.json", "settings.json.tmp-",
                                        "settings.json.tmp-1234567", "settings.json.tmp-folder"}))
        << "removed without taking the settings lock";
}

} // namespace

// Two copies of the game share one file: a write by one must not drop what
// the other stored meanwhile, and a later read sees the other's change.
TEST_F(Settings, AnotherCopysChangesSurviveOurWritesAndReachOurReads)
{
    GameSettings::SetIntParam(SettingKey::kFullscreen, 0);
    int otherTimes[5] = {61, 75, 0, 0, 0};
    Json other = StoredJson();
    other["RaceTimes"] = {61, 75, 0, 0, 0};
    // Replace the file the way the other copy does, as a new file.
    WriteFile(m_file + ".other", other.dump());
    ASSERT_EQ(std::rename((m_file + ".other").c_str(), m_file.c_str()), 0);

    GameSettings::SetFloatParam(SettingKey::kMusicVolume, 0.2f);
    Json stored = StoredJson();
    EXPECT_EQ(stored["RaceTimes"], Json({61, 75, 0, 0, 0}));
    EXPECT_EQ(stored["Fullscreen"], 0);
    EXPECT_FLOAT_EQ(stored["MusicVolume"].get<float>(), 0.2f);
    int times[5] = {};
    GameSettings::GetIntArrayParam(SettingKey::kRaceTimes, times, 5);
    EXPECT_EQ(std::vector<int>(times, times + 5), std::vector<int>(otherTimes, otherTimes + 5));

    // A change with no write of ours shows up once the file is looked at again.
    other = StoredJson();
    other["KeyDefaultPause"] = "p";
    WriteFile(m_file + ".other", other.dump());
    ASSERT_EQ(std::rename((m_file + ".other").c_str(), m_file.c_str()), 0);
    SettingsStoreForTests::CheckFileAtNextRead(); // as once the store's interval has passed
    EXPECT_EQ(GameSettings::GetUniCharParam(SettingKey::kKeyDefaultPause), 'p');
}

namespace {

// Runs body in a child process that shares the settings folder, as another
// copy of the game would; the child's exit status is 0 when body returned.
pid_t RunAsAnotherCopy(const std::function<void()>& body)
{
    pid_t pid = fork();
    if (pid == 0) {
        SettingsStoreForTests::ReloadFromDisk();
        body();
        GameSettings::WritePendingChanges(); // as the game does at exit
        _exit(0);
    }
    return pid;
}

bool ExitedCleanly(pid_t pid)
{
    // Waits until the child has ended. A child killed by a signal or one that left with another
    // status, such as the writer's 2, counts as a failure.
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

// Several copies writing the same file at once: each write re-reads the file
// under the lock, so no copy's keys are lost to another's write.
TEST_F(Settings, ACopyWritingContinuouslyDoesNotLoseAnotherCopysBestTime)
{
    // Copy A tells us once it is writing, then writes until we close the pipe.
    int started[2], stop[2];
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(stop), 0);
    pid_t writer = RunAsAnotherCopy([&] {
        close(started[0]);
        // Needed for the loop to end: while the child itself held this write end open, its read
        // would never report end of file.
        close(stop[1]);
        // With the parent's end still open, a read now fails at once instead of waiting, so the
        // child goes on writing; 0 comes back only after the close.
        fcntl(stop[0], F_SETFL, O_NONBLOCK);
        char byte = 1;
        for (int i = 0;; ++i) {
            GameSettings::SetIntParam(SettingKey::kMusicLastTrackIndex, i % 4);
            if (i == 0 && write(started[1], &byte, 1) != 1)
                _exit(2);
            if (read(stop[0], &byte, 1) == 0)
                break;
        }
    });
    // With this end closed here, a child that dies before its first byte makes the read below
    // return 0 and fail the test instead of waiting for ever.
    close(started[1]);
    close(stop[0]);
    char byte;
    ASSERT_EQ(read(started[0], &byte, 1), 1);

    // Copy B (this one) records best times meanwhile, one key each time.
    const int cRecords = 20;
    // A key of its own for each record means that a single lost write leaves a gap; with one
    // shared key a later write would hide it.
    for (int i = 0; i < cRecords; ++i) {
        const int times[5] = {100 + i, 0, 0, 0, 0};
        GameSettings::SetIntArrayParam(("_Record" + std::to_string(i)).c_str(), times, 5);
    }
    // Must come before the wait, since the writer runs until it sees this close.
    close(stop[1]);
    ASSERT_TRUE(ExitedCleanly(writer));
    close(started[0]);
    // A change that found the lock busy waits in memory for the next write.
    GameSettings::WritePendingChanges(); // as the game does at exit

    Json stored = StoredJson();
    for (int i = 0; i < cRecords; ++i)
        EXPECT_EQ(stored["_Record" + std::to_string(i)], Json({100 + i, 0, 0, 0, 0})) << i;
    // Which of 0 to 3 was written last depends on timing, so only the kind is checked.
    EXPECT_TRUE(stored["MusicLastTrackIndex"].is_number());
}

TEST_F(Settings, ThreeCopiesWritingManyKeysLoseNone)
{
    const int cCopies = 3;
    const int cKeys = 150;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < cCopies; ++copy)
        copies.push_back(RunAsAnotherCopy([copy] {
            for (int i = 0; i < cKeys; ++i)
                GameSettings::SetIntParam(("_Copy" + std::to_string(copy) + "Key" + std::to_string(i)).c_str(),
                                          copy * 1000 + i);
        }));
    for (pid_t pid : copies)
        EXPECT_TRUE(ExitedCleanly(pid));

    Json stored = StoredJson();
    EXPECT_EQ(int(stored.size()), cCopies * cKeys);
    for (int copy = 0; copy < cCopies; ++copy)
        for (int i = 0; i < cKeys; ++i)
            EXPECT_EQ(stored["_Copy" + std::to_string(copy) + "Key" + std::to_string(i)], copy * 1000 + i)
                << copy << " " << i;
    // And our own store sees them all once it looks again.
    SettingsStoreForTests::ReloadFromDisk();
    EXPECT_EQ(GameSettings::GetIntParam("_Copy2Key149"), 2149);
}

// Hand-edited tuning values used to crash every start ("_AsteroidsSmoothness"
// 100000 ran out of memory): each numeric setting reads inside its range.
TEST_F(Settings, NumbersOutsideTheirRangeReadAsTheNearestBoundOnceLogged)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kSettingDefaultCount; ++i) {
        const SettingDefault& entry = kSettingDefaults[i];
        if (entry.kind != kSettingInt && entry.kind != kSettingFloat)
            continue;
        const double fallback = entry.kind == kSettingInt ? double(entry.iValue) : double(entry.flValue);
        ASSERT_TRUE(fallback >= entry.minValue && fallback <= entry.maxValue) << entry.szKey << ": default in range";
        const struct {
            double stored;
            double read;
        } cases[] = {
            {entry.minValue - 1.0, entry.minValue},
            {entry.maxValue + 1.0, entry.maxValue},
            {1e300, entry.maxValue},
            {-1e300, entry.minValue},
            {inf, entry.maxValue},
            {-inf, entry.minValue},
            {std::nan(""), fallback},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(entry.szKey) + " = " + std::to_string(c.stored));
            if (std::isfinite(c.stored)) {
                WriteFile(m_file, "{\"" + std::string(entry.szKey) + "\": " + std::to_string(c.stored) + "}");
                SettingsStoreForTests::ReloadFromDisk();
            } else {
                GameSettings::SetFloatParam(entry.szKey, float(c.stored)); // no file can hold these
            }
            testing::internal::CaptureStderr();
            const float asFloat = GameSettings::GetFloatParam(entry.szKey);
            const int asInt = GameSettings::GetIntParam(entry.szKey);
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(CountLines(log), 1) << "one line for the value, however often it is read: " << log;
            EXPECT_EQ(asFloat, float(c.read));
            EXPECT_EQ(asInt, int(std::trunc(c.read)));
        }
    }
    // Inside the range a value reads as stored, with no log line.
    WriteFile(m_file, "{\"_AsteroidsSmoothness\": 12, \"FogEndHigh\": 65.5}");
    SettingsStoreForTests::ReloadFromDisk();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness), 12);
    EXPECT_EQ(GameSettings::GetFloatParam(SettingKey::kFogEndHigh), 65.5f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Writes re-read the file; a value already reported is not reported again.
    WriteFile(m_file, "{\"_AsteroidsSmoothness\": 100000}");
    SettingsStoreForTests::ReloadFromDisk();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        GameSettings::SetIntParam(SettingKey::kMouseInvert, i);
        EXPECT_EQ(GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness), 16);
    }
    EXPECT_EQ(CountLines(testing::internal::GetCapturedStderr()), 1);
}
