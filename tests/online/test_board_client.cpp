// SPDX-License-Identifier: MIT
// The game's board client: addresses it accepts, hostile boards it meets,
// and a real board it sends to, loses and finds again.
#include "online/BoardAddress.h"
#include "online/BoardClient.h"
#include "online/BoardLink.h"
#include "online/BoardOutbox.h"
#include "online/BoardToken.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/Replay.h"
#include "sys/UserDirs.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

TEST(BoardAddressTest, HttpsAnywherePlainHttpOnlyToTestBoards)
{
    struct Case {
        const char* text;
        bool fOk;
        const char* origin; // when fOk
    };
    const Case cases[] = {
        {"https://board.example.org", true, "https://board.example.org:443"},
        {"board.example.org:8443", true, "https://board.example.org:8443"},
        {"HTTPS://Board.Example.org/vortlane/", true, "https://Board.Example.org:443"},
        {"http://127.0.0.1:8640", true, "http://127.0.0.1:8640"},
        {"http://localhost:8640", true, "http://localhost:8640"},
        {"http://192.168.1.20:8640", true, "http://192.168.1.20:8640"},
        {"http://10.0.0.1", true, "http://10.0.0.1:80"},
        {"http://[::1]:8640", true, "http://[::1]:8640"},
        {"http://172.20.0.1", true, "http://172.20.0.1:80"},
        {"http://172.32.0.1", false, ""},
        {"http://board.example.org", false, ""},
        {"http://8.8.8.8", false, ""},
        {"ftp://board.example.org", false, ""},
        {"https://user:pw@board.example.org", false, ""},
        {"https://board.example.org/?x=1", false, ""},
        {"https://board.example.org:99999", false, ""},
        {"https://board example.org", false, ""},
        {"https://board.example.org/../x", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        BoardAddress address;
        std::string why;
        EXPECT_EQ(ParseBoardAddress(c.text, &address, &why), c.fOk) << c.text << ": " << why;
        if (c.fOk)
            EXPECT_EQ(address.Origin(), c.origin) << c.text;
        else
            EXPECT_FALSE(why.empty()) << c.text;
    }
    BoardAddress prefixed;
    std::string why;
    ASSERT_TRUE(ParseBoardAddress("https://example.org/vortlane/", &prefixed, &why));
    EXPECT_EQ(prefixed.pathPrefix, "/vortlane");
}

TEST(BoardTokenTest, KeptForTheUserAloneAndRefusedOtherwise)
{
    const std::string folder = ConfigDir() + "/token-test";
    ASSERT_TRUE(SaveBoardToken("abc123", folder));
    struct stat info;
    ASSERT_EQ(stat(BoardTokenPath(folder).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadBoardToken(folder), "abc123");
    chmod(BoardTokenPath(folder).c_str(), 0644);
    EXPECT_EQ(LoadBoardToken(folder), "") << "a token others can read is not used";
    EXPECT_FALSE(SaveBoardToken("two\nlines", folder));
}

// A run the board takes: the par pilot over a field.
const std::string& PilotRunText()
{
    static const std::string text = [] {
        uint32_t seed = 0;
        FieldDensity density = FieldDensity::kNormal;
        EXPECT_TRUE(FieldFromCode("0000-002T", &seed, &density));
        UseFieldSettingsForRun(StandardFieldSettings(density));
        ParFlight flight;
        FlyParRace(seed, &flight);
        ClearFieldSettingsForRun();
        EXPECT_TRUE(flight.fFinished);
        return ReplayToText(flight.replay);
    }();
    return text;
}

// Ticks the link until its end-screen line is no longer "sending", or the
// time runs out; the link's own calls never wait.
std::string TickUntilAnswered(BoardLink* plink, int seconds = 30)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        plink->Tick();
        if (plink->LastRunStatus() != "Board: sending…")
            return plink->LastRunStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return plink->LastRunStatus();
}

// A board that misbehaves in one way, on a loopback port of its own.
class HostileBoard {
public:
    explicit HostileBoard(std::function<void(const httplib::Request&, httplib::Response&)> handler)
    {
        m_server.Post(".*", handler);
        m_server.Get(".*", handler);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop before the loop runs would be lost, and the thread never end.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileBoard()
    {
        m_server.stop();
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

// A board that promises more than it sends, then hangs up mid-body.
class HangUpBoard {
public:
    HangUpBoard()
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_fd, 4);
        socklen_t length = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] {
            while (!m_fStop) {
                pollfd pfd = {m_fd, POLLIN, 0};
                if (poll(&pfd, 1, 100) <= 0)
                    continue;
                const int client = accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    continue;
                char abuffer[4096];
                // Enough of the request to answer; the rest is dropped.
                pollfd cpfd = {client, POLLIN, 0};
                while (poll(&cpfd, 1, 200) > 0 && read(client, abuffer, sizeof abuffer) > 0) {
                }
                const char answer[] = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\n"
                                      "Content-Length: 500\r\n\r\n{\"run\": 7, \"rank\"";
                (void)!write(client, answer, sizeof answer - 1);
                close(client);
            }
        });
    }
    ~HangUpBoard()
    {
        m_fStop = true;
        m_thread.join();
        close(m_fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_fStop{false};
    std::thread m_thread;
};

BoardConfig SendingTo(const std::string& url)
{
    BoardConfig config;
    config.address = url;
    config.token = "token-for-tests";
    config.playerName = "Ana";
    config.fSendRuns = true;
    return config;
}

TEST(BoardLinkTest, HostileBoardsLeaveTheRunInTheOutboxAndAMessage)
{
    const std::string huge(BoardClient::kMaxAnswerBytes + 1000, ' ');
    std::atomic<int> cRedirectFollowed{0};
    HostileBoard elsewhere([&](const httplib::Request&, httplib::Response& res) {
        ++cRedirectFollowed;
        res.status = 201;
    });
    struct Case {
        const char* what;
        std::function<void(const httplib::Request&, httplib::Response&)> handler;
        const char* expected;
        size_t cLeft; // entries left in the outbox
    };
    const Case cases[] = {
        {"slow",
         [](const httplib::Request&, httplib::Response& res) {
             std::this_thread::sleep_for(std::chrono::seconds(BoardClient::kTimeoutSeconds + 2));
             res.set_content("{}", "application/json");
         },
         "Board: will send later", 1},
        {"huge",
         [&](const httplib::Request&, httplib::Response& res) {
             res.status = 201;
             res.set_content("{\"run\": 1, \"rank\": 1, \"pad\": \"" + huge + "\"}", "application/json");
         },
         "Board: will send later", 1},
        {"malformed",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 201;
             res.set_content("{\"run\": 1, \"rank\": ", "application/json");
         },
         "Board: will send later", 1},
        {"wrong type",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 201;
             res.set_content("<html>{\"run\": 1, \"rank\": 1}</html>", "text/html");
         },
         "Board: will send later", 1},
        {"redirect",
         [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere.Url() + "/api/1/runs"); },
         "Board: will send later", 1},
        {"500",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 500;
             res.set_content("oops", "text/plain");
         },
         "Board: will send later", 1},
        {"busy, in its own words",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 503;
             res.set_content(R"({"error": "busy", "message": "the board is busy"})", "application/json");
         },
         "Board: the board is busy", 1},
        {"refused for good",
         [](const httplib::Request&, httplib::Response& res) {
             res.status = 422;
             res.set_content(R"({"error": "mismatch", "message": "the replay differs from its result"})",
                             "application/json");
         },
         "Board: the replay differs from its result", 0},
        {"accepted",
         [](const httplib::Request& req, httplib::Response& res) {
             if (req.method == "POST" && req.get_header_value("Authorization") == "Bearer token-for-tests" &&
                 req.get_header_value("Content-Type") == "application/x-vortlane-replay")
                 res.status = 201;
             else
                 res.status = 400;
             res.set_content(R"({"run": 5, "field": "0000-002T", "time_ms": 60000, "rank": 3, "best": true})",
                             "application/json");
         },
         "Board: 3rd, new best", 0},
    };
    for (const Case& c : cases) {
        HostileBoard board(c.handler);
        const std::string folder = UserDataDir() + "/outbox-" + std::to_string(&c - cases);
        BoardLink link{BoardOutbox(folder)};
        link.Configure(SendingTo(board.Url()));
        ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\nnot flown here\n")) << c.what;
        link.Tick();
        EXPECT_EQ(link.LastRunStatus(), "Board: sending…") << c.what << ": nothing waits for the board";
        EXPECT_EQ(TickUntilAnswered(&link), c.expected) << c.what;
        EXPECT_EQ(link.OutboxSize(), c.cLeft) << c.what;
    }
    EXPECT_EQ(cRedirectFollowed, 0) << "a redirect is never followed";

    // Closed mid-body: the run stays.
    HangUpBoard hangUp;
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-hang-up")};
    link.Configure(SendingTo(hangUp.Url()));
    ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\n"));
    EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
    EXPECT_EQ(link.OutboxSize(), 1u);

    // Nobody listening at all.
    link.Configure(SendingTo("http://127.0.0.1:1"));
    ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\n"));
    EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
    EXPECT_EQ(link.OutboxSize(), 2u);
}

TEST(BoardLinkTest, OfflineSendsNothingAndKeepsNothing)
{
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-offline")};
    BoardConfig config = SendingTo("");
    link.Configure(config);
    EXPECT_FALSE(link.IsOnline());
    EXPECT_FALSE(link.RaceFinished("vortlane-replay 1\n"));
    EXPECT_EQ(link.OutboxSize(), 0u);
    config = SendingTo("http://board.example.org");
    link.Configure(config);
    EXPECT_FALSE(link.IsOnline()) << "plain http to a public host is never used";
    EXPECT_FALSE(link.AddressProblem().empty());
    config = SendingTo("http://127.0.0.1:1");
    config.fSendRuns = false;
    link.Configure(config);
    EXPECT_FALSE(link.RaceFinished("vortlane-replay 1\n")) << "Send Runs off";
    EXPECT_EQ(link.OutboxSize(), 0u);
}

// A real vortlane-board on a free loopback port.
class RealBoard {
public:
    RealBoard(const std::string& database, const std::string& log)
    {
        int afd[2];
        if (pipe2(afd, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> args = {
            std::getenv("VL_BOARD_PROGRAM"), "--listen", "127.0.0.1:0", "--database", database, "--workers", "2"};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(&arg[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, afd[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(afd[1]);
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (m_pid > 0 && line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd pfd = {afd[0], POLLIN, 0};
            if (poll(&pfd, 1, 200) <= 0)
                continue;
            char abuffer[256];
            const ssize_t got = read(afd[0], abuffer, sizeof abuffer);
            if (got <= 0)
                break;
            line.append(abuffer, size_t(got));
        }
        close(afd[0]);
        const size_t at = line.find("127.0.0.1:");
        if (at != std::string::npos)
            m_port = std::atoi(line.c_str() + at + 10);
    }
    ~RealBoard() { Stop(); }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    bool IsUp() const { return m_port > 0; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

TEST(BoardLinkTest, ARealBoardTakesTheRunAndAStoppedOneGetsItLaterOnce)
{
    if (std::getenv("VL_BOARD_PROGRAM") == nullptr)
        GTEST_SKIP() << "this tree builds no vortlane-board";
    const std::string database = UserDataDir() + "/board.sqlite";
    const std::string log = UserDataDir() + "/board.log";
    const std::string outbox = UserDataDir() + "/outbox-real";
    std::string token;
    std::string url;
    {
        RealBoard board(database, log);
        ASSERT_TRUE(board.IsUp());
        url = board.Url();
        BoardLink link{BoardOutbox(outbox)};
        BoardConfig config = SendingTo(url);
        config.token.clear();
        link.Configure(config);
        link.Join("Ana");
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::string name;
        while (!link.TakeJoined(&token, &name) && std::chrono::steady_clock::now() < until) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.JoinStatus(), "Joined as Ana");
        ASSERT_FALSE(token.empty());
        link.Join("ana");
        for (int i = 0; i < 2000 && link.JoinStatus() == "Joining…"; ++i) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.JoinStatus(), "Name taken");

        config.token = token;
        link.Configure(config);
        ASSERT_TRUE(link.RaceFinished(PilotRunText()));
        EXPECT_EQ(TickUntilAnswered(&link, 60), "Board: 1st, new best");
        // The field's board completes the line with its count, and lists the run.
        for (int i = 0; i < 2000 && link.LastRunStatus() != "Board: 1st of 1, new best"; ++i) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(link.LastRunStatus(), "Board: 1st of 1, new best");
        const BoardStanding standing = link.Standing("0000-002T", false);
        EXPECT_TRUE(standing.fKnown);
        EXPECT_EQ(standing.bestName, "Ana");
        EXPECT_EQ(standing.rank, 1);
        EXPECT_EQ(link.OutboxSize(), 0u);
        httplib::Client page("127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
        const auto result = page.Get("/fields/0000-002T");
        ASSERT_TRUE(result);
        EXPECT_NE(result->body.find("Ana"), std::string::npos) << "the run shows on the field's page";
    }
    // The board is down: the next race waits in the outbox.
    {
        BoardLink link{BoardOutbox(outbox)};
        BoardConfig config = SendingTo(url);
        config.token = token;
        link.Configure(config);
        ASSERT_TRUE(link.RaceFinished(PilotRunText()));
        EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
        EXPECT_EQ(link.OutboxSize(), 1u);
    }
    // Up again (on another port): the next start sends it, once.
    RealBoard board(database, log);
    ASSERT_TRUE(board.IsUp());
    BoardLink link{BoardOutbox(outbox)};
    BoardConfig config = SendingTo(board.Url());
    config.token = token;
    link.Configure(config);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (link.OutboxSize() > 0 && std::chrono::steady_clock::now() < until) {
        link.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(link.OutboxSize(), 0u);
    for (int i = 0; i < 50; ++i) {
        link.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    board.Stop();
    std::string text, why;
    FILE* pfile = std::fopen(log.c_str(), "r");
    ASSERT_NE(pfile, nullptr);
    int cSubmissions = 0;
    char aline[1024];
    while (std::fgets(aline, sizeof aline, pfile) != nullptr)
        cSubmissions += std::strstr(aline, "POST /api/1/runs") != nullptr ? 1 : 0;
    std::fclose(pfile);
    EXPECT_EQ(cSubmissions, 2) << "the first race and the waiting one, each once";
    EXPECT_EQ(LoadBoardToken(), "") << "tests keep the token in no user folder";
}

} // namespace
