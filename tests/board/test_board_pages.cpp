// SPDX-License-Identifier: MIT
// The board's pages in a real headless browser (Debian's chromium): a
// submitted run shows on its field's page on a phone and on a desktop, and
// a name full of markup shows as text.
#include "board/BoardProcess.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const char* const kFieldCode = "0000-002T";

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Browser()
{
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (access(path, X_OK) == 0)
            return path;
    }
    return "";
}

// Runs the browser headless on a profile of its own; false when it failed.
bool RunBrowser(const TempFolder& folder, const std::string& arguments, const std::string& url,
                const std::string& outPath = "")
{
    // The sandbox needs user namespaces, which a root CI container lacks;
    // the pages are the board's own, loaded from loopback.
    const std::string command = "timeout 90 " + Browser() + " --headless=new --no-sandbox --disable-gpu " +
                                "--no-proxy-server --no-first-run --disable-extensions --hide-scrollbars " +
                                "--user-data-dir='" + (folder / "profile") + "' " + arguments + " '" + url + "'" +
                                (outPath.empty() ? " >/dev/null" : " >'" + outPath + "'") + " 2>>'" +
                                (folder / "browser.log") + "'";
    return std::system(command.c_str()) == 0;
}

std::string ScreenshotFolder()
{
    const char* pfolder = std::getenv("VL_BOARD_SCREENSHOTS");
    return pfolder ? pfolder : "";
}

} // namespace

TEST(BoardPages, ARunShowsOnItsFieldPageInABrowser)
{
    if (Browser().empty())
        GTEST_SKIP() << "no chromium";
    TempFolder folder("board-pages");
    const std::string database = folder / "board.sqlite";
    const std::string fast = ReplayToText(PilotReplay(kFieldCode));
    {
        BoardProcess board;
        ASSERT_TRUE(board.Start(database, folder / "board.log"));
        const auto pclient = board.Client();
        for (const char* name : {"Zoë Ünïcode", "Markup"}) {
            const auto player =
                pclient->Post("/api/1/players", nlohmann::json{{"name", name}}.dump(), "application/json");
            ASSERT_TRUE(player && player->status == 201);
            const auto run =
                pclient->Post("/api/1/runs", {{"Authorization", "Bearer " + BodyJson(player).value("token", "")}}, fast,
                              "application/x-vortlane-replay");
            ASSERT_TRUE(run && run->status == 201);
        }
        // As long as the board gives its pilot, and a little more.
        const auto parDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
        while (std::chrono::steady_clock::now() < parDeadline) {
            if (!BodyJson(pclient->Get((std::string("/api/1/fields/") + kFieldCode).c_str()))["par_ms"].is_null())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_EQ(board.Stop(), 0);
    }
    // The board refuses markup in a name; one that got in some other way
    // (an older release, a hand edit) must still show only as text.
    sqlite3* pdb = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &pdb), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(pdb,
                     "UPDATE players SET name = '<b id=\"bold\">bold</b><script>document.title=\"pwned\"</script>' "
                     "WHERE name = 'Markup'",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(pdb);

    BoardProcess board;
    ASSERT_TRUE(board.Start(database, folder / "board.log"));
    const std::string url = board.Url() + "/fields/" + kFieldCode;
    const std::string dom = folder / "dom.html";
    ASSERT_TRUE(RunBrowser(folder, "--dump-dom", url, dom)) << ReadText(folder / "browser.log");
    const std::string html = ReadText(dom);
    EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<title>Field 0000-002T - Vortlane board</title>"), std::string::npos) << "a script ran";
    EXPECT_NE(html.find("Zoë Ünïcode"), std::string::npos);
    EXPECT_NE(html.find("2:39"), std::string::npos);
    EXPECT_NE(html.find("race this ghost"), std::string::npos);
    EXPECT_NE(html.find("<th scope=\"col\">Medal</th>"), std::string::npos);
    EXPECT_NE(html.find("Pilot</td>"), std::string::npos) << "matching the par earns the pilot medal, as in the game";
    EXPECT_EQ(html.find("<b id=\"bold\">"), std::string::npos) << "markup from a name became an element";
    EXPECT_NE(html.find("&lt;b id=\"bold\"&gt;bold&lt;/b&gt;&lt;script&gt;"), std::string::npos) << html;

    std::string shots = ScreenshotFolder();
    if (shots.empty())
        shots = folder.Path();
    mkdir(shots.c_str(), 0755);
    for (const char* size : {"390,844", "1280,800"}) {
        std::string name = std::string("field-") + size + ".png";
        name[name.find(',')] = 'x';
        const std::string png = shots + "/" + name;
        std::remove(png.c_str());
        ASSERT_TRUE(RunBrowser(folder, std::string("--window-size=") + size + " --screenshot='" + png + "'", url))
            << ReadText(folder / "browser.log");
        const std::string bytes = ReadText(png);
        ASSERT_GT(bytes.size(), 1000u) << png;
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << png;
    }
    EXPECT_EQ(board.Stop(), 0);
}
