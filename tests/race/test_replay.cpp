// SPDX-License-Identifier: MIT
#include "race/FieldCode.h"
#include "race/Replay.h"
#include "sys/PlayerName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Checks the text form of a recorded race: ReplayToText writes the recording built here, and
// ReplayFromText reads it back or refuses it with a reason. AddTick merges equal neighbouring
// ticks, so these nine form four runs: five alike, one turn, one long step with throttle and two
// paused. Edits further down search the text for values set here, such as 16667*5, t 0.3375 or
// ticks 9, and must change with them. The ticks last about a third of a second against a result of
// 145370 ms; reading does not compare the two.
Replay SampleReplay()
{
    Replay replay;
    replay.build = RaceBuildVersion();
    replay.seed = 0x01234567u;
    for (int i = 0; i < FieldSettings::kCount; ++i)
        replay.settings.Values()[i] = 0.1f * float(i + 1);
    replay.fMouseInvert = true;
    ReplayTick tick;
    tick.dtUs = 16667;
    for (int i = 0; i < 5; ++i)
        replay.AddTick(tick);
    tick.turnX = 0.3375f;
    tick.turnY = -0.33333334f;
    replay.AddTick(tick);
    tick.throttle = 0.6f;
    tick.dtUs = 234567; // a long frame, within the cap
    replay.AddTick(tick);
    tick.fPaused = true;
    tick.dtUs = 0;
    replay.AddTick(tick);
    replay.AddTick(tick);
    replay.result = ReplayResult{145370, 8, 14.836368f, -0.5f, 1e-7f};
    return replay;
}

// Edits the first match and reports a pattern that is not there, since an unchanged recording
// would be accepted and the refusal cases would mislead.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

// The result's floats are compared with EXPECT_EQ, without a tolerance, so the writer must give
// enough digits for 14.836368f or 1e-7f to read back as the same value.
TEST(Replay, TextRoundTripsEveryTickExactly)
{
    const Replay replay = SampleReplay();
    EXPECT_EQ(replay.cTicks, 9u);
    EXPECT_EQ(replay.runs.size(), 4u) << "identical ticks share a run";
    const std::string text = ReplayToText(replay);
    Replay back;
    std::string reason;
    ASSERT_TRUE(ReplayFromText(text, &back, &reason)) << reason << "\n" << text;
    EXPECT_EQ(back.build, replay.build);
    EXPECT_EQ(back.rules, kRaceRulesVersion);
    EXPECT_EQ(back.seed, replay.seed);
    EXPECT_EQ(back.settings, replay.settings);
    EXPECT_TRUE(back.fMouseInvert);
    EXPECT_EQ(back.cTicks, replay.cTicks);
    ASSERT_EQ(back.runs.size(), replay.runs.size());
    for (size_t i = 0; i < back.runs.size(); ++i) {
        EXPECT_EQ(back.runs[i].count, replay.runs[i].count) << i;
        EXPECT_EQ(back.runs[i].tick.dtUs, replay.runs[i].tick.dtUs) << i;
        EXPECT_TRUE(back.runs[i].tick.SameInputs(replay.runs[i].tick)) << i;
    }
    EXPECT_EQ(back.result.ms, 145370);
    EXPECT_EQ(back.result.gates, 8);
    EXPECT_EQ(back.result.x, 14.836368f);
    EXPECT_EQ(back.result.z, 1e-7f);
    // Writing the copy again also covers what is not compared above, such as result.y.
    EXPECT_EQ(ReplayToText(back), text);
}

// A missing rules line is accepted and reads as kRaceRulesUnnamed, but a line whose value is not a
// number refuses the whole recording.
TEST(Replay, ARecordingWithoutRulesIsOfTheFirstRules)
{
    const std::string text = ReplayToText(SampleReplay());
    Replay back;
    std::string reason;
    ASSERT_TRUE(ReplayFromText(Replace(text, "rules " + std::to_string(kRaceRulesVersion) + "\n", ""), &back, &reason))
        << reason;
    EXPECT_EQ(back.rules, kRaceRulesUnnamed);
    EXPECT_FALSE(
        ReplayFromText(Replace(text, "rules " + std::to_string(kRaceRulesVersion), "rules x"), &back, &reason));
}

// The demos' results pin the flight (their CTest runs verify them); a change
// of the flight must come with a new rules version and new demos.
TEST(Replay, TheCommittedDemosAreOfThisBuildsRules)
{
    const char* dir = std::getenv("VL_DEMO_DIR");
    // Stops the test here, as a null dir cannot be iterated.
    ASSERT_NE(dir, nullptr);
    int cDemos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".vlreplay")
            continue;
        Replay demo;
        std::string reason;
        ASSERT_TRUE(LoadReplayFile(entry.path().string(), &demo, &reason)) << entry.path() << ": " << reason;
        EXPECT_EQ(demo.rules, kRaceRulesVersion) << entry.path() << " was recorded under other rules: record it again";
        ++cDemos;
    }
    // Counts what was read, so that a wrong or empty folder does not pass with nothing checked.
    EXPECT_GE(cDemos, 2);
}

TEST(Replay, RefusesWhatIsNotAUsableRecording)
{
    const std::string good = ReplayToText(SampleReplay());
    // In the hour case the declared count is raised along with the run: 14401 large steps and the
    // four other ticks make 14405. What remains wrong is the length, as 14401 * 0.25 s is 3600.25
    // s, just over an hour. The nul case passes its length of 5 because the literal would
    // otherwise end at its zero byte.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 10)},
        {"no end", Replace(good, "end\n", "")},
        {"another format", Replace(good, "vortlane-replay 1", "vortlane-replay 2")},
        {"not ours", "P6\n640 480\n255\n"},
        {"unknown line", Replace(good, "invert 1\n", "invert 1\nwarp 9\n")},
        {"unknown setting", Replace(good, "set _PlayerMaxAccel", "set _Gravity")},
        {"a setting missing", Replace(good, "set _PlayerMaxAccel 0.7\n", "")},
        {"bad field code", Replace(good, FieldCodeFromSeed(0x01234567u), "ZZZZZZZZ")},
        {"NaN turn", Replace(good, "t 0.3375", "t nan")},
        {"infinite throttle", Replace(good, "g 0.6", "g inf")},
        {"huge turn", Replace(good, "t 0.3375", "t 1e30")},
        {"negative step", Replace(good, "16667*5", "-16667*5")},
        {"step beyond 32 bits", Replace(good, "16667*5", "99999999999*5")},
        {"zero count", Replace(good, "16667*5", "16667*0")},
        {"more ticks than declared", Replace(good, "16667*5", "16667*4294967295")},
        {"fewer ticks than declared", Replace(good, "ticks 9", "ticks 10")},
        {"a tick count beyond any race", Replace(good, "ticks 9", "ticks 99999999999999")},
        {"gates beyond eight", Replace(good, "result 145370 8", "result 145370 9")},
        {"negative time", Replace(good, "result 145370", "result -145370")},
        {"negative gates", Replace(good, "result 145370 8", "result 145370 -2147483648")},
        {"a time beyond an hour", Replace(good, "result 145370", "result 3600001")},
        {"a step longer than any frame", Replace(good, "16667*5", "250001*5")},
        {"largest steps beyond an hour", Replace(Replace(good, "ticks 9", "ticks 14405"), "16667*5", "250000*14401")},
        {"more ticks than an hour of frames", Replace(good, "ticks 9", "ticks 2160001")},
        {"result not numbers", Replace(good, "result 145370 8 ", "result 145370 8 x")},
        {"too many words", Replace(good, "invert 1", "invert 1 2 3 4 5 6 7 8 9")},
        {"pause neither 0 nor 1", Replace(good, "p 1", "p 2")},
        {"nul bytes", Replace(good, "build", std::string("bu\0ld", 5))},
        // Found by the fuzzer: read without its build, written back with an
        // empty one that no longer read.
        {"no build line", Replace(good, std::string("build ") + RaceBuildVersion() + "\n", "")},
    };
    for (const auto& c : cases) {
        Replay replay;
        std::string reason;
        EXPECT_FALSE(ReplayFromText(c.text, &replay, &reason)) << c.what;
        // A refusal has to say why; a bare false is not enough.
        EXPECT_FALSE(reason.empty()) << c.what;
    }
    Replay replay;
    std::string reason;
    EXPECT_FALSE(LoadReplayFile("/nonexistent/none.vlreplay", &replay, &reason));
    // The exact word is checked, so a file that is not there can be told from one that does not
    // parse.
    EXPECT_EQ(reason, "missing");
}

// Line ends of carriage return and line feed are accepted on reading, while the writer uses plain
// line feeds, so writing such a recording back gives the original text.
TEST(Replay, LinesEndingInCarriageReturnReadAsTheSameFormat)
{
    const std::string good = ReplayToText(SampleReplay());
    std::string crlf;
    for (char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Replay replay;
    std::string reason;
    ASSERT_TRUE(ReplayFromText(crlf, &replay, &reason)) << reason;
    EXPECT_EQ(ReplayToText(replay), good);

    // More carriage returns than one after the build: they are not part of
    // it, so the recording writes back the same each round.
    std::string doubled = good;
    const std::string buildLine = "build " + SampleReplay().build + "\n";
    ASSERT_NE(doubled.find(buildLine), std::string::npos);
    doubled.replace(doubled.find(buildLine), buildLine.size(), "build " + SampleReplay().build + "\r\r\r\n");
    ASSERT_TRUE(ReplayFromText(doubled, &replay, &reason)) << reason;
    EXPECT_EQ(ReplayToText(replay), good);

    // Builds the fuzzer found: each must read back as it was written.
    for (const std::string& build : {std::string("\r\r\r"), std::string(70, '\xff') + "1.0.0"}) {
        std::string odd = good;
        odd.replace(odd.find(buildLine), buildLine.size(), "build " + build + "\n");
        ASSERT_TRUE(ReplayFromText(odd, &replay, &reason)) << reason;
        // Reading may alter such a build, as one made of carriage returns has nothing left once
        // those at its end are dropped. So the input is not compared; the first text written must
        // read back and write the same again.
        const std::string written = ReplayToText(replay);
        Replay reread;
        ASSERT_TRUE(ReplayFromText(written, &reread, &reason)) << reason;
        EXPECT_EQ(ReplayToText(reread), written);
    }
}

// The pilot line only informs: any name is read without refusing the
// recording, one that breaks the name's rule is dropped, and the rest of the
// recording reads and writes back exactly as without it.
TEST(Replay, ThePilotLineKeepsANameByTheRuleAndDropsAnyOther)
{
    // The reference without a pilot line; a dropped name has to give exactly this text.
    const std::string plain = ReplayToText(SampleReplay());
    const std::string buildLine = "build " + SampleReplay().build + "\n";
    // Spaces belong to the name and are not tidied: a leading, trailing or doubled one breaks the
    // rule and drops it. Two carriage returns drop it as well, whereas the build line merely loses
    // its extra ones.
    const struct {
        const char* what;
        std::string line; // put after the build line
        std::string pilot;
    } cases[] = {
        {"none, as older recordings", "", ""},
        {"a name", "pilot Ana\n", "Ana"},
        {"words and other scripts", "pilot Ana Lía.2_x-y\n", "Ana Lía.2_x-y"},
        {"more words than other lines have", "pilot a b c d e f g h i j k l\n", "a b c d e f g h i j k l"},
        {"the longest name", "pilot " + std::string(kPlayerNameMaxChars, 'n') + "\n",
         std::string(kPlayerNameMaxChars, 'n')},
        {"a character the rule does not take", "pilot Ana!\n", ""},
        {"one character too many", "pilot " + std::string(kPlayerNameMaxChars + 1, 'n') + "\n", ""},
        {"far too long", "pilot " + std::string(100000, 'n') + "\n", ""},
        {"a space at the end", "pilot Ana \n", ""},
        {"two spaces between words", "pilot Ana  Lía\n", ""},
        {"a space before it", "pilot  Ana\n", ""},
        {"control bytes", "pilot An\ta\x01\n", ""},
        {"a carriage return of its own", "pilot Ana\r\r\n", ""},
        {"no UTF-8", std::string("pilot An\xff\xfe") + "a\n", ""},
        {"no name at all", "pilot\n", ""},
    };
    for (const auto& c : cases) {
        // Adds the case to the failure messages of this round, including those of the asserts that
        // print just the reason.
        SCOPED_TRACE(c.what);
        const std::string text = Replace(plain, buildLine, buildLine + c.line);
        Replay back;
        std::string reason;
        ASSERT_TRUE(ReplayFromText(text, &back, &reason)) << reason;
        EXPECT_EQ(back.pilot, c.pilot);
        const std::string written = ReplayToText(back);
        // A name is kept whole or not at all, with no shortened or repaired form in between.
        if (c.pilot.empty()) {
            EXPECT_EQ(written, plain);
        } else {
            EXPECT_EQ(written, text) << "a kept name writes back as read";
        }
        Replay reread;
        ASSERT_TRUE(ReplayFromText(written, &reread, &reason)) << reason;
        EXPECT_EQ(reread.pilot, back.pilot);
        EXPECT_EQ(reread.result.ms, back.result.ms);
        EXPECT_EQ(reread.cTicks, back.cTicks);
    }

    // A name set in code that breaks the rule is not written, so it cannot
    // add lines of its own.
    Replay forged = SampleReplay();
    // Written unchecked, this name would put a second result line, with 1 ms and eight gates, into
    // the recording. The writer leaves the pilot out instead.
    forged.pilot = "Ana\nresult 1 8 0 0 0";
    EXPECT_EQ(ReplayToText(forged), plain);
}

// The committed demos carry no pilot line; with one they read the same.
TEST(Replay, TheDemosReadTheSameWithAPilotLine)
{
    const char* dir = std::getenv("VL_DEMO_DIR");
    ASSERT_NE(dir, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".vlreplay")
            continue;
        SCOPED_TRACE(entry.path().string());
        Replay demo;
        std::string reason;
        ASSERT_TRUE(LoadReplayFile(entry.path().string(), &demo, &reason)) << reason;
        EXPECT_EQ(demo.pilot, "");
        Replay named = demo;
        named.pilot = "Ana Lía";
        const std::string text = ReplayToText(named);
        // The pilot line belongs directly after the build line; the line feed at the front of the
        // pattern makes sure that build starts a line.
        EXPECT_NE(text.find("\nbuild " + demo.build + "\npilot Ana Lía\n"), std::string::npos) << text.substr(0, 80);
        Replay back;
        ASSERT_TRUE(ReplayFromText(text, &back, &reason)) << reason;
        EXPECT_EQ(back.pilot, "Ana Lía");
        // With the name taken out again nothing may differ, so one comparison of the texts covers
        // the settings, ticks and result together.
        back.pilot.clear();
        EXPECT_EQ(ReplayToText(back), ReplayToText(demo));
    }
}
