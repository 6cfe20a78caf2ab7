// SPDX-License-Identifier: MIT
// The board's ghost through the whole game: the ghost row on WORLD, a
// race on a coded field, the start card saying how the ghost is coming,
// the run raced against once it verified and never when it does not.
#include "board/BoardProcess.h"
#include "core/Game.h"
#include "core/RaceSession.h"
#include "menus/Menu.h"
#include "menus/MenuDailyBoard.h"
#include "menus/MenuEndGame.h"
#include "menus/MenuText.h"
#include "online/LoopbackBoard.h"
#include "race/FieldCode.h"
#include "race/RaceTime.h"
#include "race/Replay.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/GameSuite.h"
#include "text/Overlay.h"
#include "sys/UserDirs.h"
#include "world/Universe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <thread>

namespace {

// Plays whole races against a loopback board that serves a pilot's replay, true or altered, and
// checks what the game shows, races and keeps. One harness, started before the first test, carries
// them all, so settings, autopilot and stored files pass from test to test. Each test starts its
// board, names it with SetBoardAddressForRun, calls ConfigureBoard and then runs frames until the
// ghost has settled or the race begun. The game runs on a fake clock while the board answers in
// real time, so the waiting loops have real deadlines and sleep between frames.
const char kCode[] = "0000-002T";

const Replay& PilotRun()
{
    // Made on first use and kept, so every caller gets the same run, and the time listed by the
    // board matches the replay it serves.
    static const Replay replay = PilotReplay(kCode);
    return replay;
}

// The board's answers: Bea leads the field with run 7, whose replay is body.
struct ServedGhost {
    std::string body;
    std::string type = "application/x-vortlane-replay";
};

void Serve(const ServedGhost& served, const httplib::Request& req, httplib::Response& res)
{
    // A path with "/replay" in it asks for the run itself; any other request gets the standings,
    // which hold the one row.
    if (req.path.find("/replay") != std::string::npos) {
        res.set_content(served.body, served.type);
        return;
    }
    // The time listed is the pilot's true one even when the served replay has been altered.
    const std::string runs = R"({"rank": 1, "name": "Bea", "time_ms": )" + std::to_string(PilotRun().result.ms) +
                             R"(, "run": 7, "replay": true})";
    res.set_content(R"({"field": "0000-002T", "par_ms": 0, "runs": [)" + runs + "]}", "application/json");
}

bool HasGhostFile(const std::string& folder)
{
    // A folder that cannot be opened counts as holding no ghost.
    bool fFound = false;
    if (DIR* pdir = opendir(folder.c_str())) {
        while (const dirent* pentry = readdir(pdir))
            fFound = fFound || std::string(pentry->d_name).find("ghost-") != std::string::npos;
        closedir(pdir);
    }
    return fFound;
}

} // namespace

class BoardGhostGame : public GameSuite {
protected:
    static void SetUpTestSuite()
    {
        s_pharness = new GameHarness(320, 240);
        s_pharness->UseFakeClock(16667);
        s_pharness->StartGame();
        // getenv returns null when the variable is not set, and the line after next turns that
        // into an empty string.
        const char* program = std::getenv("VL_GAME_PROGRAM");
        Game::SetParProgram(program != nullptr ? program : "");
    }

    // Races the field until the start card's ghost line has settled.
    static std::string RaceUntilTheGhostSettles()
    {
        uint32_t seed = 0;
        FieldDensity density = FieldDensity::kNormal;
        FieldFromCode(kCode, &seed, &density);
        Game::pGame->RaceField(seed, StandardFieldSettings(density));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string line;
        while (std::chrono::steady_clock::now() < until) {
            s_pharness->Frame();
            line = Game::pGame->BoardGhostLine();
            // An ellipsis marks a line still in progress and an empty line means nothing has been
            // said yet, so both keep the loop going. After 60 seconds the last line is returned as
            // it is, and the caller's comparison fails with it in view.
            if (line.find("…") == std::string::npos && !line.empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return line;
    }
};

TEST_F(BoardGhostGame, ARunThatDoesNotVerifyIsNeverFlownAndTheCardSaysSo)
{
    ASSERT_GT(PilotRun().runs.size(), 0u);
    Replay wrongTime = PilotRun();
    // Claims a time two seconds better than the one flown. The text still reads as a replay, so
    // the claim has to be checked against the flight; the second case cannot be read as a replay
    // at all, hence the other message.
    wrongTime.result.ms -= 2000;
    const ServedGhost cases[] = {{ReplayToText(wrongTime)}, {"vortlane-replay 1\n\x01\x02"}};
    const char* const expected[] = {"World ghost: it does not verify", "World ghost: the board sent no replay"};
    for (const ServedGhost& served : cases) {
        LoopbackBoard board([&](const httplib::Request& req, httplib::Response& res) { Serve(served, req, res); });
        Game::SetBoardAddressForRun(board.Url());
        Game::pGame->ConfigureBoard();
        GameSettings::SetIntParam(SettingKey::kGhost, kGhostWorld);
        EXPECT_EQ(RaceUntilTheGhostSettles(), expected[&served - cases]);
        EXPECT_FALSE(Game::pGame->GetRaceSession()->HasBoardGhost());
        // Relies on running before the next test, which does leave a ghost file in this folder.
        EXPECT_FALSE(HasGhostFile(UserDataDir() + "/replays")) << "nothing of it is kept";
    }
}

TEST_F(BoardGhostGame, TheWorldGhostIsRacedAndTheEndScreenComparesWithIt)
{
    const ServedGhost served{ReplayToText(PilotRun())};
    LoopbackBoard board([&](const httplib::Request& req, httplib::Response& res) { Serve(served, req, res); });
    Game::SetBoardAddressForRun(board.Url());
    Game::pGame->ConfigureBoard();
    GameSettings::SetIntParam(SettingKey::kGhost, kGhostWorld);
    EXPECT_EQ(RaceUntilTheGhostSettles(), "World ghost: Bea " + FormatRaceTime(PilotRun().result.ms));
    EXPECT_TRUE(Game::pGame->GetRaceSession()->HasBoardGhost());
    EXPECT_TRUE(HasGhostFile(UserDataDir() + "/replays"));

    // The next race on the field has it at once, and flown to the finish
    // its end screen compares with Bea's run.
    Game::pGame->SetAutopilot(std::make_unique<Replay>(PilotRun()), 20.0);
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    FieldFromCode(kCode, &seed, &density);
    Game::pGame->RaceField(seed, StandardFieldSettings(density));
    // A single frame is all the game gets, so the ghost must be at hand from the race before,
    // without another wait for the board.
    s_pharness->Frame();
    EXPECT_TRUE(Game::pGame->GetRaceSession()->HasBoardGhost());
    // Bounded by frames and not by seconds, since the race advances with the fake clock. The cast
    // gives null both while no screen is up and for any other screen.
    for (int i = 0; i < 20000 && dynamic_cast<MenuEndGame*>(Menu::GetCurrent()) == nullptr; ++i)
        s_pharness->Frame();
    ASSERT_NE(dynamic_cast<MenuEndGame*>(Menu::GetCurrent()), nullptr);
    const std::string exact = Menu::GetCurrent()->GetItemOverlay(MenuEndGame::kExactTime)->GetString();
    EXPECT_NE(exact.find("vs. Bea " + MenuRaceTime(PilotRun().result.ms)), std::string::npos) << exact;
    // The game is shared with the tests that follow, so the autopilot must not stay on.
    Game::pGame->SetAutopilot(nullptr, 1.0);
}

TEST_F(BoardGhostGame, ADailyBoardRowRacesTodaysFieldAgainstItsRunOnceItVerified)
{
    int year, month, day;
    UtcDate(&year, &month, &day);
    const uint32_t seed = DailySeed(year, month, day);
    const std::string code = FieldCodeForDisplay(seed, FieldDensity::kNormal);
    const Replay today = PilotReplay(code.c_str());
    ASSERT_GT(today.runs.size(), 0u) << "the pilot finishes today's field";
    struct Case {
        std::string replay;
        const char* status; // the screen's line once it has settled, "" when the race begins
    };
    // The first replay is a true run, but of kCode's field and not of today's, so it is refused
    // for its field. The refusal comes first because the second case leaves the game racing.
    const Case cases[] = {
        {ReplayToText(PilotRun()), "Ghost of Bea: it is for another field"},
        {ReplayToText(today), ""},
    };
    for (const Case& c : cases) {
        LoopbackBoard board([&](const httplib::Request& req, httplib::Response& res) {
            if (req.path.find("/replay") != std::string::npos) {
                res.set_content(c.replay, "application/x-vortlane-replay");
                return;
            }
            res.set_content(R"({"field": ")" + code +
                                R"(", "par_ms": 0, "runs": [{"rank": 1, "name": "Bea", )"
                                R"("time_ms": )" +
                                std::to_string(today.result.ms) + R"(, "run": 7, "replay": true}]})",
                            "application/json");
        });
        Game::SetBoardAddressForRun(board.Url());
        Game::pGame->ConfigureBoard();
        Game::pGame->SwitchToState(kGameStateMenu);
        Menu::SetCurrent(std::make_unique<MenuDailyBoard>());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool fClicked = false;
        std::string status;
        while (std::chrono::steady_clock::now() < until) {
            s_pharness->Frame();
            Menu* pmenu = Menu::GetCurrent();
            if (dynamic_cast<MenuDailyBoard*>(pmenu) == nullptr)
                break; // the race has begun
            status = pmenu->GetItemOverlay(MenuDailyBoard::kStatus)->GetString();
            const std::string row = pmenu->GetItemOverlay(MenuDailyBoard::kFirstRow)->GetString();
            // The row names Bea once the standings have arrived, and fClicked keeps the click to
            // one. The status is judged from the frame after the click, since what it says earlier
            // is not about the ghost.
            if (!fClicked && row.find("Bea") != std::string::npos) {
                pmenu->MouseUp(MenuDailyBoard::kFirstRow);
                fClicked = true;
            } else if (fClicked && !status.empty() && status.find("…") == std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(fClicked) << "the board's row was shown";
        // An expected text means the screen stays and explains the refusal; without one, the
        // screen must have given way to a race on today's seed with the served run as rival.
        if (*c.status != '\0') {
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(Game::pGame->GetRival(), nullptr) << "a run that fails its check is never raced";
            Menu::ClearCurrent();
            continue;
        }
        EXPECT_EQ(Menu::GetCurrent(), nullptr) << status;
        EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
        ASSERT_NE(Game::pGame->GetRival(), nullptr);
        EXPECT_EQ(Game::pGame->GetRaceSeed(), seed);
        EXPECT_EQ(Game::pGame->GetRival()->result.ms, today.result.ms);
    }
}
