// SPDX-License-Identifier: MIT
// Hostile requests against a real board: each gets a clear 4xx (or 503)
// JSON error, stores nothing, and the board goes on serving everyone else.
#include "board/BoardProcess.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using nlohmann::json;

// The field the fixture's runs are flown on. Several request paths below spell the same code out
// and must change along with it.
const char* const kFieldCode = "0000-002T";

const std::string& FastRunText()
{
    // Flown once per test process and then shared, since tests submit the same recording many
    // times.
    static const std::string s_text = ReplayToText(PilotReplay(kFieldCode));
    return s_text;
}

// A recording of a whole hour (the longest the game keeps) or one tick
// more, claiming the finish: small as a file, as slow to fly as any can be.
std::string HourLongRunText(uint32_t cExtraTicks)
{
    Replay replay;
    std::string reason;
    ReplayFromText(FastRunText(), &replay, &reason);
    // The finish of the real run is kept while its ticks are thrown away, so the recording claims
    // a result that standing still cannot reach.
    const ReplayResult claimed = replay.result;
    replay.runs.clear();
    replay.cTicks = 0;
    ReplayTick idle;
    // As many ticks as a recording may hold, each as short as they come.
    idle.dtUs = uint32_t(Replay::kMaxRaceUs / Replay::kMaxTicks);
    // With 0 extra ticks the recording sits exactly on the limit and has to be flown before it is
    // refused (422). With 1 it is over the limit and is refused as malformed (400).
    const uint64_t cTicks = Replay::kMaxTicks + cExtraTicks;
    for (uint64_t i = 0; i < cTicks; ++i)
        replay.AddTick(idle);
    replay.result = claimed;
    return ReplayToText(replay);
}

int Connect(int port)
{
    // A bare socket lets a test send half a request and then wait, which the HTTP client does not
    // offer. The caller closes the descriptor; -1 means no connection.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just a part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error, where SIGPIPE would end the whole test program. Errors
        // end the sending quietly, so the caller has to judge by the answer.
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += size_t(n);
    }
}

// How many sockets the process has open (listening and taken connections).
int SocketsOf(pid_t pid)
{
    int count = 0;
    std::error_code error;
    // Links of sockets read like "socket:[12345]". With the error codes, a process that cannot be
    // listed counts as 0, and a descriptor closed during the listing gives an empty path that is
    // not counted.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        std::error_code unreadable;
        count += std::filesystem::read_symlink(entry.path(), unreadable).string().rfind("socket:", 0) == 0 ? 1 : 0;
    }
    return count;
}

// Everything the server sends until it closes (or timeoutMs passes).
std::string ReadUntilClosed(int fd, int timeoutMs, bool* pfClosed)
{
    std::string text;
    *pfClosed = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd pfd = {fd, POLLIN, 0};
        // Short waits let the loop look at the deadline even when the server stays silent.
        if (poll(&pfd, 1, 100) <= 0)
            continue;
        char abuffer[4096];
        const ssize_t got = recv(fd, abuffer, sizeof abuffer, 0);
        // 0 is an orderly close and a negative value an error such as a reset. Both count as
        // closed; running out of time leaves *pfClosed false.
        if (got <= 0) {
            *pfClosed = true;
            break;
        }
        text.append(abuffer, size_t(got));
    }
    return text;
}

// Gives each test a board of its own with one player, Victim, and one stored run. SetUp records
// the field's board in m_board0 as the state to compare with, and ExpectUnharmed checks a live
// board against it. Tests that stop m_board go on with boards they start on the same database
// file.
class HostileBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Limits this high keep the many requests of one test from being answered with 429 before
        // they reach the check under test.
        ASSERT_TRUE(m_board.Start(m_folder / "board.sqlite", m_folder / "board.log",
                                  {"--writes-per-minute", "100000", "--reads-per-minute", "100000"}));
        m_pclient = m_board.Client();
        const auto result = m_pclient->Post("/api/1/players", R"({"name": "Victim"})", "application/json");
        ASSERT_TRUE(result && result->status == 201);
        m_token = BodyJson(result).value("token", "");
        const auto run = m_pclient->Post("/api/1/runs", Auth(m_token), FastRunText(), "application/x-vortlane-replay");
        ASSERT_TRUE(run && run->status == 201) << (run ? run->body : "no answer");
        // Taken after Victim's run is stored, so a run added or lost later shows as a difference.
        m_board0 = Board();
    }

    static httplib::Headers Auth(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

    json Board() const { return BodyJson(m_pclient->Get((std::string("/api/1/fields/") + kFieldCode).c_str())); }

    // The board still answers, and still holds exactly what it held.
    void ExpectUnharmed(const std::string& after) const
    {
        const auto health = m_pclient->Get("/healthz");
        // This ends just this helper, not the calling test, but it keeps the next line from
        // reading an answer that never came.
        ASSERT_TRUE(health) << after;
        EXPECT_EQ(health->status, 200) << after;
        EXPECT_EQ(Board()["runs"], m_board0["runs"]) << after;
    }

    // Members are destroyed in reverse order, so the board process is killed before the folder
    // object that holds its database goes.
    TempFolder m_folder{"board-hostile"};
    BoardProcess m_board;
    std::unique_ptr<httplib::Client> m_pclient;
    std::string m_token;
    json m_board0;
};

} // namespace

TEST_F(HostileBoard, RefusesEachWithAJsonErrorAndStoresNothing)
{
    // 300 KiB is 307200 bytes, past the 262144 of the 256 KiB limit.
    const std::string big(300 * 1024, 'x');
    // Each row is one request with the status and error word it must get. Rows share one board and
    // run in order, so a row that did store something would still be seen by the check after the
    // loop.
    const struct {
        const char* what;
        const char* method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        int status;
        const char* error;
    } cases[] = {
        {"a body over 256 KiB", "POST", "/api/1/runs", Auth(m_token), big, 413, "too_large"},
        {"a registration over 256 KiB", "POST", "/api/1/players", {}, big, 413, "too_large"},
        {"no token", "POST", "/api/1/runs", {}, FastRunText(), 401, "missing_token"},
        {"an hour of race claiming a finish", "POST", "/api/1/runs", Auth(m_token), HourLongRunText(0), 422,
         "does_not_verify"},
        {"more than an hour of race", "POST", "/api/1/runs", Auth(m_token), HourLongRunText(1), 400,
         "malformed_replay"},
        {"a token of no player", "POST", "/api/1/runs", Auth(std::string(64, '0')), FastRunText(), 401, "bad_token"},
        {"a token that is no token", "POST", "/api/1/runs", Auth("' OR '1'='1"), FastRunText(), 401, "bad_token"},
        {"another scheme",
         "POST",
         "/api/1/runs",
         {{"Authorization", "Basic " + m_token}},
         FastRunText(),
         401,
         "missing_token"},
        {"rename without a token", "PATCH", "/api/1/players/me", {}, R"({"name": "Thief"})", 401, "missing_token"},
        {"markup as a name", "POST", "/api/1/players", {}, R"({"name": "<script>alert(1)</script>"})", 400, "bad_name"},
        {"SQL as a name", "POST", "/api/1/players", {}, R"({"name": "x'); DROP TABLE players;--"})", 400, "bad_name"},
        {"a look-alike of a name", "POST", "/api/1/players", {}, R"({"name": "Victirn"})", 409, "name_taken"},
        {"a Cyrillic look-alike", "POST", "/api/1/players", {}, "{\"name\": \"V\\u0456ctim\"}", 400, "bad_name"},
        {"an invisible character", "POST", "/api/1/players", {}, "{\"name\": \"Vic\\u200btim\"}", 400, "bad_name"},
        {"a direction override", "POST", "/api/1/players", {}, "{\"name\": \"\\u202emitciV\"}", 400, "bad_name"},
        {"a name that is no string", "POST", "/api/1/players", {}, R"({"name": ["Victim"]})", 400, "bad_request"},
        {"no JSON at all", "POST", "/api/1/players", {}, "name=Victim", 400, "bad_request"},
        {"SQL in around", "GET", "/api/1/fields/0000-002T?around=x%27%20OR%20%271%27%3D%271", {}, "", 400, "bad_name"},
        {"SQL in a code", "GET", "/api/1/fields/0000-002T%27%20OR%201%3D1", {}, "", 400, "bad_code"},
        {"SQL in a player", "GET", "/api/1/players/x%27%3B%20DROP%20TABLE%20runs%3B--", {}, "", 404, "not_found"},
        {"SQL in a run id", "GET", "/api/1/runs/1%20OR%201%3D1/replay", {}, "", 404, "not_found"},
        {"a climb out of the API", "GET", "/api/1/fields/..%2F..%2F..%2Fetc%2Fpasswd", {}, "", 404, "not_found"},
        {"a climb out of the API by dots", "GET", "/api/1/../../../etc/passwd", {}, "", 404, "not_found"},
        {"a dotted player", "GET", "/api/1/players/..", {}, "", 404, "not_found"},
        {"a NUL in a path", "GET", "/api/1/players/Vic%00tim", {}, "", 404, "not_found"},
        {"a header split in a code", "GET", "/api/1/fields/0000-002T%0D%0ASet-Cookie:%20x=1", {}, "", 400, "bad_code"},
        {"a trailing slash", "GET", "/api/1/fields/0000-002T/", {}, "", 404, "not_found"},
        {"a doubled slash", "GET", "/api/1//fields/0000-002T", {}, "", 404, "not_found"},
        {"writing to a board", "PUT", "/api/1/fields/0000-002T", {}, "{}", 405, "method_not_allowed"},
        {"deleting a run", "DELETE", "/api/1/runs/1/replay", {}, "", 405, "method_not_allowed"},
    };
    for (const auto& c : cases) {
        // Built by hand so that a row can choose any method, path and header, including PUT and
        // DELETE on paths meant for reading.
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        request.headers = c.headers;
        request.body = c.body;
        if (!c.body.empty())
            request.headers.emplace("Content-Type", "application/json");
        const auto result = m_pclient->send(request);
        // Stops the table at the first request without an answer, since the checks below read the
        // result and a board that is gone would fail the remaining rows too.
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        EXPECT_EQ(BodyJson(result).value("error", ""), c.error) << c.what << ": " << result->body;
        // Compares the start alone, so a charset after the type is accepted.
        EXPECT_EQ(result->get_header_value("Content-Type").rfind("application/json", 0), 0u) << c.what;
        // "root:" is how the first line of /etc/passwd usually begins; finding it would mean that
        // a climbing path had reached the file.
        EXPECT_EQ(result->body.find("root:"), std::string::npos) << c.what;
        // Meant for the row whose path carries an encoded line break and a Set-Cookie header: the
        // break must not turn into a header of the answer.
        EXPECT_FALSE(result->has_header("Set-Cookie")) << c.what;
        // Refused by the server itself (413) or by the board, the same headers.
        EXPECT_EQ(result->get_header_value("Content-Security-Policy"), "default-src 'self'; frame-ancestors 'none'")
            << c.what;
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff") << c.what;
        EXPECT_EQ(result->get_header_value("Referrer-Policy"), "no-referrer") << c.what;
    }
    ExpectUnharmed("the table");
    // The same climb outside /api/1, where pages are served and not JSON, so no error word is
    // checked.
    const auto climb = m_pclient->Get("/fields/../../../etc/passwd");
    ASSERT_TRUE(climb);
    EXPECT_EQ(climb->status, 404);
    EXPECT_EQ(climb->body.find("root:"), std::string::npos);
    // A page never shows what came in the path.
    const auto page = m_pclient->Get("/players/%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
}

TEST_F(HostileBoard, HugeHeadersAndSlowSendersDoNotHoldItUp)
{
    // A header far over any real one.
    const int huge = Connect(m_board.Port());
    ASSERT_GE(huge, 0);
    // About 200 KiB in a single header, sent as an otherwise complete request.
    SendAll(huge, "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Padding: " + std::string(200 * 1024, 'a') + "\r\n\r\n");
    bool fClosed = false;
    const std::string answer = ReadUntilClosed(huge, 60000, &fClosed);
    close(huge);
    // Both a close without an answer and a 4xx will do. The message is cut to 80 characters so
    // that a failure stays readable.
    EXPECT_TRUE(answer.empty() || answer.rfind("HTTP/1.1 4", 0) == 0) << answer.substr(0, 80);

    // Senders that stop partway, in the headers and in the body, while
    // others are served; the board hangs up on them after its read timeout.
    std::vector<int> slow;
    for (int i = 0; i < 8; ++i) {
        const int fd = Connect(m_board.Port());
        ASSERT_GE(fd, 0);
        // Even senders stop inside a header that never ends. Odd ones finish their headers,
        // promise 40000 bytes and send 18, so both reading stages are held open, four times each.
        SendAll(fd, i % 2 ? "POST /api/1/runs HTTP/1.1\r\nHost: x\r\nContent-Length: 40000\r\n\r\nvortlane-replay 1\n"
                          : "GET /api/1/fields/0000-002T HTTP/1.1\r\nHost: x\r\nX-Slow: ");
        slow.push_back(fd);
    }
    // Every round makes two requests, so 40 must be answered within 4 seconds while eight stalled
    // connections are open. Start passes --workers 2, so the stalled ones outnumber that four to
    // one; waiting for them would break the bound.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        ExpectUnharmed("slow senders waiting");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    for (int fd : slow) {
        // fClosed is set to false at the start of each call, so one sender's close cannot pass for
        // the next one's.
        ReadUntilClosed(fd, 60000, &fClosed);
        EXPECT_TRUE(fClosed) << "a slow sender still connected";
        close(fd);
    }
    ExpectUnharmed("slow senders gone");
}

TEST_F(HostileBoard, StopsDrainingAndLosesNothingWhenKilled)
{
    // A submission still uploading when SIGTERM comes is answered in full.
    const auto second = m_pclient->Post("/api/1/players", R"({"name": "Second"})", "application/json");
    // A second player is needed because the run uploaded below must appear beside Victim's on the
    // board.
    ASSERT_TRUE(second && second->status == 201);
    const std::string token = BodyJson(second).value("token", "");
    // Counted before connecting, so that a higher number later means the board has taken the new
    // connection.
    const int socketsBefore = SocketsOf(m_board.Pid());
    const int fd = Connect(m_board.Port());
    ASSERT_GE(fd, 0);
    const std::string& run = FastRunText();
    // Announces the full length but sends the first 1000 bytes, which leaves the board waiting for
    // the rest. The recording must be at least that long, or substr(1000) below would throw.
    SendAll(fd, "POST /api/1/runs HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                    "\r\nContent-Type: application/x-vortlane-replay\r\nContent-Length: " + std::to_string(run.size()) +
                    "\r\n\r\n" + run.substr(0, 1000));
    // Only a connection the board has taken is in flight: one still in the
    // listen queue when it stops is never its own, however long a busy
    // machine takes to get to it. The wait stays well inside the board's
    // 5 s read timeout, since the client's idle connection may close (after
    // the 2 s keep-alive) meanwhile and hide the new one from the count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (SocketsOf(m_board.Pid()) <= socketsBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Time for the board to read the headers and first bytes, so the upload is truly under way
    // when the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(m_board.Pid(), SIGTERM);
    // Lets the board act on the signal while the body is still incomplete. Sending the rest at
    // once could finish the request before the stop began.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    SendAll(fd, run.substr(1000));
    bool fClosed = false;
    // Its check may take long in a sanitizer build on a busy machine.
    const std::string answer = ReadUntilClosed(fd, 300000, &fClosed);
    close(fd);
    // 201 shows that the run was accepted after the stop had begun, not merely that the connection
    // was kept open.
    EXPECT_EQ(answer.rfind("HTTP/1.1 201", 0), 0u) << answer.substr(0, 200);
    // Sends SIGTERM once more and collects the exit status. The child has not been reaped yet, so
    // its pid is still its own even if it has already exited.
    EXPECT_EQ(m_board.Stop(), 0);

    // Killed outright right after answering, the board opens again with every run.
    BoardProcess again;
    // Opens the same database file, so Victim's token and both stored runs carry over from the
    // board that was stopped.
    ASSERT_TRUE(again.Start(m_folder / "board.sqlite", m_folder / "board.log"));
    auto pclient = again.Client();
    const auto third = pclient->Post("/api/1/runs", Auth(m_token), FastRunText(), "application/x-vortlane-replay");
    ASSERT_TRUE(third && third->status == 201);
    // SIGKILL gives the process no chance to write anything more, so whatever it answered with 201
    // must already be in the database.
    again.Kill();
    BoardProcess reopened;
    ASSERT_TRUE(reopened.Start(m_folder / "board.sqlite", m_folder / "board.log"));
    pclient = reopened.Client();
    const json board = BodyJson(pclient->Get((std::string("/api/1/fields/") + kFieldCode).c_str()));
    // Three submissions of one recording leave two entries: Victim's, Second's, and nothing new
    // for Victim's repeat. The times are equal, and Second, who came later, is expected in second
    // place.
    ASSERT_EQ(board["runs"].size(), 2u);
    EXPECT_EQ(board["runs"][1].value("name", ""), "Second");
    const json victim = BodyJson(pclient->Get("/api/1/players/Victim"));
    EXPECT_EQ(victim["runs"].size(), 1u) << "a run equal to the best is no second best";
    EXPECT_EQ(reopened.Stop(), 0);
}

TEST_F(HostileBoard, ARead_onlyDatabaseServesReadsAndRefusesWrites)
{
    // The writing board has to be gone before the same file is opened for reading.
    ASSERT_EQ(m_board.Stop(), 0);
    BoardProcess readOnly;
    // An SQLite URI file name; mode=ro opens the database without the right to write.
    ASSERT_TRUE(readOnly.Start("file:" + (m_folder / "board.sqlite") + "?mode=ro", m_folder / "board.log"));
    const auto pclient = readOnly.Client();
    const json board = BodyJson(pclient->Get((std::string("/api/1/fields/") + kFieldCode).c_str()));
    EXPECT_EQ(board["runs"], m_board0["runs"]);
    const auto registered = pclient->Post("/api/1/players", R"({"name": "Late"})", "application/json");
    ASSERT_TRUE(registered);
    // The request is well formed, so the answer is 503 with a Retry-After header and not a 4xx
    // that would blame the client.
    EXPECT_EQ(registered->status, 503);
    EXPECT_EQ(BodyJson(registered).value("error", ""), "unavailable");
    EXPECT_TRUE(registered->has_header("Retry-After"));
    // The token was issued by the board that could write. Expecting 503 and not 401 shows that the
    // refusal comes from the storage, not from the player's credentials.
    const auto submitted = pclient->Post("/api/1/runs", Auth(m_token), FastRunText(), "application/x-vortlane-replay");
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->status, 503);
    EXPECT_EQ(readOnly.Stop(), 0);
}

// Does without the fixture, whose raised limits would hide what is tested here.
TEST(BoardLimits, ManyRequestsFromOneAddressOrTokenGet429)
{
    TempFolder folder("board-limits");
    BoardProcess board;
    ASSERT_TRUE(board.Start(folder / "board.sqlite", folder / "board.log",
                            {"--writes-per-minute", "3", "--reads-per-minute", "10"}));
    const auto pclient = board.Client();
    int cAnswered = 0;
    // P0, P1 and P2 use up the three writes allowed per minute, so the fourth registration below
    // is refused although its name is free.
    for (int i = 0; i < 3; ++i) {
        const auto result =
            pclient->Post("/api/1/players", json{{"name", "P" + std::to_string(i)}}.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 201);
    }
    const auto refused = pclient->Post("/api/1/players", R"({"name": "P9"})", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(BodyJson(refused).value("error", ""), "too_many_requests");
    // atoi gives 0 for a missing header, so the lower bound catches that as well. The upper bound
    // fits a limit counted per minute.
    const int retryAfter = std::atoi(refused->get_header_value("Retry-After").c_str());
    EXPECT_GE(retryAfter, 1);
    EXPECT_LE(retryAfter, 60);
    // Reads have a limit of their own: the writes are already used up, yet reads may still be
    // answered. Of these twelve at least two must get 429, as no more than ten may get 200.
    for (int i = 0; i < 12; ++i) {
        const auto result = pclient->Get("/api/1/fields/0000-002T");
        ASSERT_TRUE(result);
        cAnswered += result->status == 200 ? 1 : 0;
        EXPECT_TRUE(result->status == 200 || result->status == 429) << result->status;
    }
    EXPECT_LE(cAnswered, 10);
    // The health check stays open to the machine's own monitoring.
    const auto health = pclient->Get("/healthz");
    // Asked after both limits have been hit, so a health check counted among the reads would show
    // up as 429.
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(board.Stop(), 0);
}
