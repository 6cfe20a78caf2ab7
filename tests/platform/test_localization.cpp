// SPDX-License-Identifier: MIT
// Localised texts: a catalogue beside the data folder is used, a missing
// entry shows the English text, and numbers keep a decimal point.
#include "sys/Localization.h"
#include "sys/Resources.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Each test builds a throwaway folder tree, points the data folder into it, sets LANGUAGE, calls
// InitLocalization and then compares looked-up strings. The environment and the data folder
// override have to be in place before InitLocalization runs. Both outlive a test within the
// process, so each test sets what it needs and clears the override at its end.
TEST(Localization, UsesTheCatalogueBesideTheDataFolder)
{
    std::string root = std::string(::testing::TempDir()) + "vortlane-l10n-" + std::to_string(getpid());
    std::string messages = root + "/locale/xx/LC_MESSAGES";
    // data and locale are siblings under root, which is the layout the lookup relies on.
    ASSERT_EQ(std::system(("mkdir -p '" + root + "/data/Images' '" + messages + "'").c_str()), 0);
    {
        // The enclosing block closes the stream, so the whole text is on disk before msgfmt reads
        // it.
        std::ofstream po(root + "/xx.po");
        po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "msgid \"Start Race\"\nmsgstr \"Rennen starten\"\n\n"
              "msgctxt \"switch\"\nmsgid \"OFF\"\nmsgstr \"AUS\"\n\n"
              "msgctxt \"music volume\"\nmsgid \"OFF\"\nmsgstr \"STUMM\"\n";
    }
    std::string compile = "msgfmt -o '" + messages + "/vortlane.mo' '" + root + "/xx.po' 2>/dev/null";
    if (std::system(compile.c_str()) != 0)
        GTEST_SKIP() << "msgfmt is not installed";

    // gettext ignores LANGUAGE while the locale is plain "C", hence a UTF-8 one.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANGUAGE", "xx", 1);
    SetDataDirOverride(root + "/data");
    InitLocalization();

    EXPECT_STREQ(LocalizedString("Start Race"), "Rennen starten");
    EXPECT_STREQ(LocalizedString("Quit"), "Quit") << "no entry: the English text";
    // gettext keeps the header under the empty msgid, so a plain lookup of "" would return the
    // Content-Type text.
    EXPECT_STREQ(LocalizedString(""), "") << "not the catalogue header";
    EXPECT_STREQ(LocalizedString(nullptr), "");
    // One English word, one translation per context; a word only known in a
    // context is not found without it, nor in another context.
    EXPECT_STREQ(LocalizedStringInContext("switch", "OFF"), "AUS");
    EXPECT_STREQ(LocalizedStringInContext("music volume", "OFF"), "STUMM");
    EXPECT_STREQ(LocalizedStringInContext("sound effects", "OFF"), "OFF");
    EXPECT_STREQ(LocalizedString("OFF"), "OFF");
    EXPECT_STREQ(LocalizedStringInContext(nullptr, "Start Race"), "Rennen starten");

    // A null second argument only queries the locale; a comma locale would print 1,5 below.
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    EXPECT_STREQ(number, "1.5");
    SetDataDirOverride("");
}

TEST(Localization, MissingOrCorruptCatalogueFallsBackToEnglishWithOneLogLine)
{
    const TempFolder root("l10n-bad");
    ASSERT_FALSE(root.Path().empty());
    std::filesystem::create_directories(root / "data/Images");
    std::filesystem::create_directories(root / "locale/yy/LC_MESSAGES");
    // The temporary stream closes at the end of this statement, before InitLocalization can look
    // at the file.
    std::ofstream(root / "locale/yy/LC_MESSAGES/vortlane.mo") << "not a catalogue at all";
    setenv("LC_ALL", "C.UTF-8", 1);
    SetDataDirOverride(root / "data");

    struct Case {
        const char* language;
        int logLines;
    };
    // A corrupt catalogue, none at all, and English, which needs none.
    const Case cases[] = {{"yy", 1}, {"zz", 1}, {"en", 0}};
    for (const Case& c : cases) {
        setenv("LANGUAGE", c.language, 1);
        ::testing::internal::CaptureStderr();
        // Runs once per case in one process, so a later language must not inherit the earlier
        // outcome.
        InitLocalization();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_STREQ(LocalizedString("Start Race"), "Start Race") << c.language;
        int lines = 0;
        // Newlines are counted, so a message split over two lines would fail.
        for (char ch : log)
            lines += ch == '\n';
        EXPECT_EQ(lines, c.logLines) << c.language << ": " << log;
        if (c.logLines > 0) {
            EXPECT_NE(log.find(c.language), std::string::npos) << log;
        }
    }
    SetDataDirOverride("");
    unsetenv("LANGUAGE");
}
