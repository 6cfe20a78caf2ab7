// SPDX-License-Identifier: MIT
// The game's board client: addresses it accepts, hostile boards it meets,
// the token file and the outbox.
#include "online/BoardAddress.h"
#include "online/BoardClient.h"
#include "online/BoardLink.h"
#include "online/BoardOutbox.h"
#include "online/BoardStandingsCache.h"
#include "online/BoardToken.h"
#include "sys/DurableFile.h"
#include "sys/UserDirs.h"

#include <gtest/gtest.h>
#include "online/LoopbackBoard.h"
#include "online/OnlineTestSupport.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs the game's board client against servers inside the test process: address parsing, the token
// file, the wording of refusals, sending runs and the standings kept on disk. LoopbackBoard gives
// whole HTTP answers, while RawBoard writes bytes straight to a socket for answers that break off
// or do not end. The link tests share one path: build a BoardLink over an outbox folder, Configure
// it, hand it a run or ask for a standing, then Tick until the answer shows. Files lie below the
// user's folders, so the tests keep to names of their own there.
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
        // Both are made anew for each case, so a reason left by an earlier refusal cannot satisfy
        // the check that this one gave its own.
        BoardAddress address;
        std::string why;
        EXPECT_EQ(ParseBoardAddress(c.text, &address, &why), c.fOk) << c.text << ": " << why;
        if (c.fOk)
            EXPECT_EQ(address.Origin(), c.origin) << c.text;
        else
            EXPECT_FALSE(why.empty()) << c.text;
    }
    // Origin() leaves the path out, so the prefix is checked apart: "/vortlane/" is kept as
    // "/vortlane", without its closing slash.
    BoardAddress prefixed;
    std::string why;
    ASSERT_TRUE(ParseBoardAddress("https://example.org/vortlane/", &prefixed, &why));
    EXPECT_EQ(prefixed.pathPrefix, "/vortlane");
}

TEST(BoardTokenTest, KeptForTheUserAloneAndRefusedOtherwise)
{
    const std::string folder = ConfigDir() + "/token-test";
    const std::string board = "https://board.example.org:443";
    ASSERT_TRUE(SaveBoardToken(board, "abc123", folder));
    struct stat info;
    ASSERT_EQ(stat(BoardTokenPath(folder).c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0600 is read and
    // write for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(LoadBoardToken(board, folder), "abc123");
    // A board set for one run, or written another way, gets nothing: the
    // same host in other case and with its port named is the same board.
    BoardAddress other;
    std::string why;
    ASSERT_TRUE(ParseBoardAddress("https://other.example.org", &other, &why));
    EXPECT_EQ(LoadBoardToken(other.Identity(), folder), "") << "a token goes to its own board only";
    BoardAddress same;
    // No scheme, capitals in the host, the default port named and a closing slash: Identity() has
    // to bring all this to the board the token was saved under.
    ASSERT_TRUE(ParseBoardAddress("Board.Example.ORG:443/", &same, &why));
    EXPECT_EQ(LoadBoardToken(same.Identity(), folder), "abc123");
    // The mode is all that changes here, the content stays as saved, so the empty result below
    // comes from the permissions.
    chmod(BoardTokenPath(folder).c_str(), 0644);
    EXPECT_EQ(LoadBoardToken(board, folder), "") << "a token others can read is not used";
    // The token travels in an Authorization header, as the "accepted" case further down shows, and
    // a line break inside it would end that header line early.
    EXPECT_FALSE(SaveBoardToken(board, "two\nlines", folder));
}

// A board speaking raw bytes on a loopback port: answer writes what it
// likes to each connection once the request has come in.
class RawBoard {
public:
    // Runs on the board's own thread and must return soon after fStop turns true, because the
    // destructor joins that thread. The board closes client afterwards, so an answer does not
    // close it.
    typedef std::function<void(int client, const std::atomic<bool>& fStop)> Answer;
    explicit RawBoard(Answer answer)
    {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still zero, which lets the system pick a free one; getsockname reads
        // it back for Url(). Listening starts before the thread does, so a client that connects at
        // once waits in the queue instead of being refused.
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(m_fd, 4);
        socklen_t length = sizeof addr;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length);
        m_port = ntohs(addr.sin_port);
        // answer is captured by value, because the constructor's parameter is gone by the time a
        // client connects.
        m_thread = std::thread([this, answer] {
            while (!m_fStop) {
                pollfd pfd = {m_fd, POLLIN, 0};
                // The 100 ms limit brings an idle loop back to m_fStop about ten times a second. A
                // plain blocking accept would leave the destructor waiting in join for a client
                // that may not come.
                if (poll(&pfd, 1, 100) <= 0)
                    continue;
                const int client = accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    continue;
                char abuffer[4096];
                // Enough of the request to answer; the rest is dropped.
                pollfd cpfd = {client, POLLIN, 0};
                // Ends once the client has been silent for 200 ms or has closed its side. Closing
                // a socket with input still unread can reset the connection, and the client could
                // then lose an answer already written.
                while (poll(&cpfd, 1, 200) > 0 && read(client, abuffer, sizeof abuffer) > 0) {
                }
                answer(client, m_fStop);
                close(client);
            }
        });
    }
    ~RawBoard()
    {
        // The order matters: the flag lets the loop end, join waits for it, and the socket is
        // closed last because the thread polls it until then.
        m_fStop = true;
        m_thread.join();
        close(m_fd);
    }
    RawBoard(const RawBoard&) = delete;
    RawBoard& operator=(const RawBoard&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    int m_fd = -1;
    int m_port = 0;
    // Written by the thread that destroys the board and read by the serving thread, hence atomic.
    std::atomic<bool> m_fStop{false};
    std::thread m_thread;
};

// Promises more than it sends, then hangs up mid-body.
void HangUpMidBody(int client, const std::atomic<bool>&)
{
    // The header promises 500 bytes, but the body stops after 17, in the middle of the JSON. The
    // closed connection is what tells the client that no more will come. The -1 leaves the
    // string's terminating zero out.
    const char answer[] = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\n"
                          "Content-Length: 500\r\n\r\n{\"run\": 7, \"rank\"";
    (void)!write(client, answer, sizeof answer - 1);
}

// Headers a byte at a time, each well within the read timeout, forever.
void TrickleHeaders(int client, const std::atomic<bool>& fStop)
{
    // No line break follows X-Pad, so the header section stays open however many bytes are added.
    // The loop in the end stops when the board is destroyed or a write does not take its byte.
    const std::string header = "HTTP/1.1 200 OK\r\nX-Pad: ";
    (void)!write(client, header.data(), header.size());
    while (!fStop && write(client, "a", 1) == 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST(BoardClientTest, ATricklingBoardIsCutOffAtTheRequestDeadline)
{
    RawBoard board(TrickleHeaders);
    BoardAddress address;
    std::string why;
    ASSERT_TRUE(ParseBoardAddress(board.Url(), &address, &why)) << why;
    BoardRequestItem item;
    item.call = BoardCall::kDaily;
    item.argument = "today";
    // Without the deadline this would go on for as long as the board likes.
    const BoardAnswer answer = BoardClient::Perform(address, item, 2);
    EXPECT_FALSE(answer.fAnswered);
    EXPECT_EQ(answer.error, "timeout");
}

// A refusal's words reach a menu or the terminal of --join and --send: no
// escape sequence or line break a board sends gets through.
TEST(BoardClientTest, ARefusalIsShownInTheBoardsWordsWithoutControlCharacters)
{
    // Control bytes are removed one by one, while the printable rest of a sequence stays: ESC,
    // "]0;owned", BEL comes out as "]0;owned", which a terminal without the ESC prints as text.
    // Carriage return and line feed vanish without a space in their place, and 200 characters are
    // cut to 80.
    struct Case {
        const char* name;
        std::string error;
        std::string message;
        std::string shown;
    } const acase[] = {
        {"its own words", "busy", "the board is busy", "the board is busy"},
        {"no words: the code", "name_taken", "", "name_taken"},
        {"escape sequence", "bad", "\x1b]0;owned\x07\x1b[2Jgone\r\nnext", "]0;owned[2Jgonenext"},
        {"delete", "bad", "a\x7fz", "az"},
        {"one line at most", "bad", std::string(200, 'x'), std::string(80, 'x')},
    };
    for (const Case& c : acase) {
        BoardAnswer answer;
        answer.error = c.error;
        answer.message = c.message;
        EXPECT_EQ(answer.RefusalWords(), c.shown) << c.name;
    }
}

TEST(BoardLinkTest, HostileBoardsLeaveTheRunInTheOutboxAndAMessage)
{
    // Sits inside JSON that is otherwise well formed and sent with status 201, so it is the size
    // that has to make the client refuse the answer.
    const std::string huge(BoardClient::kMaxAnswerBytes + 1000, ' ');
    // Atomic because the handler counts on a server thread. It is declared before the board that
    // uses it and so outlives that board.
    std::atomic<int> cRedirectFollowed{0};
    LoopbackBoard elsewhere([&](const httplib::Request&, httplib::Response& res) {
        ++cRedirectFollowed;
        res.status = 201;
    });
    struct Case {
        const char* what;
        std::function<void(const httplib::Request&, httplib::Response&)> handler;
        const char* expected;
        // A run stays (1) when a later try may still succeed: no usable answer, a 500 or a busy
        // 503. It leaves (0) when the board has decided, by accepting it or refusing it with 422.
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
             // Method, token and content type are checked through the status: a request lacking
             // one of them gets 400 with the same body. For the right request, rank 3 and best
             // true become "3rd, new best".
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
        LoopbackBoard board(c.handler);
        // c refers into the array, so its distance from the start is the case's index. A folder
        // for each case keeps runs left by earlier cases out of the count below.
        const std::string folder = UserDataDir() + "/outbox-" + std::to_string(&c - cases);
        BoardLink link{BoardOutbox(folder)};
        link.Configure(SendingTo(board.Url()));
        ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\nnot flown here\n")) << c.what;
        // One Tick gets the run on its way and returns; the answer is taken up by a later Tick.
        // The slow case relies on this most, since its board sleeps past the client's timeout.
        link.Tick();
        EXPECT_EQ(link.LastRunStatus(), "Board: sending…") << c.what << ": nothing waits for the board";
        EXPECT_EQ(TickUntilAnswered(&link), c.expected) << c.what;
        EXPECT_EQ(link.OutboxSize(), c.cLeft) << c.what;
    }
    EXPECT_EQ(cRedirectFollowed, 0) << "a redirect is never followed";

    // Closed mid-body: the run stays.
    RawBoard hangUp(HangUpMidBody);
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-hang-up")};
    link.Configure(SendingTo(hangUp.Url()));
    ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\n"));
    EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
    EXPECT_EQ(link.OutboxSize(), 1u);

    // Nobody listening at all.
    link.Configure(SendingTo("http://127.0.0.1:1"));
    // Same link and outbox as before, so the run left by the broken answer is still waiting and
    // this one makes two.
    ASSERT_TRUE(link.RaceFinished("vortlane-replay 1\n"));
    EXPECT_EQ(TickUntilAnswered(&link), "Board: will send later");
    EXPECT_EQ(link.OutboxSize(), 2u);
}

TEST(BoardLinkTest, OfflineSendsNothingAndKeepsNothing)
{
    BoardLink link{BoardOutbox(UserDataDir() + "/outbox-offline")};
    // Three ways to keep nothing: no address, an address that is refused, and a usable address
    // with sending switched off. RaceFinished returns false in each, and the outbox stays empty.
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

// Ticks the link until the field's standing is known, or the time runs out.
BoardStanding StandingWhenKnown(BoardLink* plink, const std::string& code)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until && !plink->Standing(code, false).fKnown) {
        // The wish is repeated on each pass until the standing is known. When the time runs out,
        // the last standing comes back with fKnown false, so callers have to look at what they
        // get.
        plink->WantStanding(code, false);
        plink->Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return plink->Standing(code, false);
}

TEST(BoardStandingsCacheTest, StandingsOutliveARestartWithTheirAge)
{
    std::atomic<bool> fUp{true};
    LoopbackBoard board([&](const httplib::Request&, httplib::Response& res) {
        if (!fUp) {
            res.status = 500;
            return;
        }
        // SendingTo names the player Ana, so the expected standing is her rank 2 with Bea as the
        // best.
        res.set_content(R"({"field": "0000-002T", "par_ms": 0, "runs": [)"
                        R"({"rank": 1, "name": "Bea", "time_ms": 61000, "run": 4, "replay": true},)"
                        R"({"rank": 2, "name": "Ana", "time_ms": 62000, "run": 9, "replay": true}]})",
                        "application/json");
    });
    const std::string path = UserCacheDir() + "/standings-test.json";
    {
        // The inner scope ends this link before the next one opens the same file, as quitting and
        // starting the game would.
        BoardLink link{BoardOutbox(UserDataDir() + "/outbox-cache"), BoardStandingsCache(path)};
        link.Configure(SendingTo(board.Url()));
        EXPECT_EQ(StandingWhenKnown(&link, "0000-002T").rank, 2);
        // Gives the link about 100 ms of further ticks. The file has to be written by the time the
        // next link reads it.
        for (int i = 0; i < 20; ++i) {
            link.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The board answers 500 from here on, and the next link is not ticked at all, so what it knows
    // can only come from the file.
    fUp = false;
    BoardLink again{BoardOutbox(UserDataDir() + "/outbox-cache"), BoardStandingsCache(path)};
    again.Configure(SendingTo(board.Url()));
    const BoardStanding kept = again.Standing("0000-002T", false);
    EXPECT_TRUE(kept.fKnown) << "known before the board says anything";
    EXPECT_EQ(kept.rank, 2);
    EXPECT_EQ(kept.bestName, "Bea");
    ASSERT_EQ(kept.rows.size(), 2u);
    EXPECT_EQ(kept.rows[1].run, 9);
    BoardLink other{BoardOutbox(UserDataDir() + "/outbox-cache"), BoardStandingsCache(path)};
    other.Configure(SendingTo("http://127.0.0.1:1"));
    EXPECT_FALSE(other.Standing("0000-002T", false).fKnown) << "another board's standings are not its";

    // An old one says how old it is.
    const int64_t now = int64_t(std::time(nullptr));
    KeptStanding old;
    old.key = "field 0000-002T";
    old.bestName = "Bea";
    old.bestMs = 61000;
    old.rank = 3;
    // 7260 seconds ago: the extra minute keeps the age clear of the step between one and two
    // hours, and whole hours give "2 h ago".
    old.fetchedUnix = now - 2 * 3600 - 60;
    KeptStanding yesterday = old;
    yesterday.key = "daily today";
    // 26 hours are longer than a day, so this lies on an earlier date at whatever hour the test
    // runs.
    yesterday.fetchedUnix = now - 26 * 3600;
    const std::string board2 = again.BoardIdentity();
    ASSERT_TRUE(WriteFileAtomically(UserCacheDir(), path, BoardStandingsCache::ToText(board2, {old, yesterday})));
    BoardLink aged{BoardOutbox(UserDataDir() + "/outbox-cache"), BoardStandingsCache(path)};
    aged.Configure(SendingTo(board.Url()));
    EXPECT_EQ(BoardLink::StandingText(aged.Standing("0000-002T", false)), "World best 1:01.00 Bea · rank 3, 2 h ago");
    EXPECT_FALSE(aged.Standing("today", true).fKnown) << "yesterday's daily board is not today's";

    // Whatever the file holds, the link starts, knowing nothing it cannot read.
    const std::string good = BoardStandingsCache::ToText(board2, {old});
    // The longer texts carry the right format and board, so they have to be refused for what is
    // wrong inside: a number for a list, text for a time, a row with rank 0 and a negative time.
    // The last is larger than the file may be.
    const std::string cases[] = {
        "",
        "{",
        "[]",
        good.substr(0, good.size() / 2),
        R"({"format": "vortlane-board-standings 1", "board": ")" + board2 + R"(", "standings": 7})",
        R"({"format": "vortlane-board-standings 1", "board": ")" + board2 +
            R"(", "standings": [{"key": "field 0000-002T", "best_ms": "x", "rank": 1, "fetched": 5}]})",
        R"({"format": "vortlane-board-standings 1", "board": ")" + board2 +
            R"(", "standings": [{"key": "field 0000-002T", "best_ms": 1, "rank": 1, "runs": 1, "fetched": 5,)"
            R"( "rows": [{"rank": 0, "name": "", "time_ms": -4}]}]})",
        std::string(BoardStandingsCache::kMaxFileBytes + 10, ' '),
    };
    for (const std::string& text : cases) {
        ASSERT_TRUE(WriteFileAtomically(UserCacheDir(), path, text));
        BoardLink link{BoardOutbox(UserDataDir() + "/outbox-cache"), BoardStandingsCache(path)};
        link.Configure(SendingTo(board.Url()));
        EXPECT_FALSE(link.Standing("0000-002T", false).fKnown) << text.substr(0, 80);
    }

    // The file keeps the newest standings, no more than its bound.
    std::vector<KeptStanding> many;
    for (int i = 0; i < 500; ++i) {
        KeptStanding one = old;
        one.key = "field " + std::to_string(i);
        // Times rise with i, from now - 1000 for "field 0" to now - 501 for "field 499". All lie
        // in the past, and the last one added is the newest, so it must survive the cut and come
        // first.
        one.fetchedUnix = now - 1000 + i;
        many.push_back(one);
    }
    const std::vector<KeptStanding> read =
        BoardStandingsCache::FromText(BoardStandingsCache::ToText(board2, many), board2, now);
    ASSERT_EQ(read.size(), BoardStandingsCache::kMaxKept);
    EXPECT_EQ(read.front().key, "field 499");
}

} // namespace
