// SPDX-License-Identifier: MIT
#include "board/BoardApiCases.h"

#include "board/BoardProcess.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/Replay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using nlohmann::json;

// The spelling the board answers with; requests in other spellings are compared with it.
const char* const kFieldCode = "0000-002T";
const char* const kReplayType = "application/x-vortlane-replay";

// The runs every case table uses, flown once per test program.
struct Flights {
    Replay fast;
    Replay slow;
    std::string fastText;
    std::string slowText;
    Replay daily; // today's Daily Field (empty when the pilot did not finish it)
};

// Flown at the first call and kept in a function-local static, so later callers share the same
// replays and must copy one before changing it.
const Flights& TestFlights()
{
    static const Flights s_flights = [] {
        Flights flights;
        flights.fast = PilotReplay(kFieldCode);
        // Without a finished fast run there is nothing to slow down. `slow` then stays empty, and
        // the checks at the top of RunBoardApiCases stop the test with a message.
        if (flights.fast.result.gates == 8)
            SlowerReplay(flights.fast, &flights.slow);
        flights.fastText = ReplayToText(flights.fast);
        flights.slowText = ReplayToText(flights.slow);
        int year = 0, month = 0, day = 0;
        UtcDate(&year, &month, &day);
        // Goes the way a player would: the date gives the seed, the seed the field's code, and the
        // pilot flies that code.
        flights.daily = PilotReplay(FieldCodeForDisplay(DailySeed(year, month, day)).c_str());
        return flights;
    }();
    return s_flights;
}

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Returns the token that the later calls need to act as this player. A failed registration is
// reported here but does not stop the caller.
std::string Register(httplib::Client* pclient, const std::string& name)
{
    const auto result = pclient->Post("/api/1/players", json{{"name", name}}.dump(), "application/json");
    EXPECT_TRUE(result && result->status == 201) << name << ": " << (result ? result->body : "no answer");
    return BodyJson(result).value("token", std::string());
}

// Returns the answer for refused runs too, so callers can check the error code. Without a
// connection it returns an empty object: lookups with a default still work on that, while on a
// null value they would throw.
json Submit(httplib::Client* pclient, const std::string& token, const std::string& text, int expectStatus)
{
    const auto result = pclient->Post("/api/1/runs", Bearer(token), text, kReplayType);
    EXPECT_TRUE(result) << "no answer";
    if (!result)
        return json::object();
    EXPECT_EQ(result->status, expectStatus) << result->body;
    return BodyJson(result);
}

// Also checks the nosniff header, so every read made through here, the 400 and 404 answers
// included, must carry it.
json GetJson(httplib::Client* pclient, const std::string& path, int expectStatus)
{
    const auto result = pclient->Get(path.c_str());
    EXPECT_TRUE(result) << path;
    if (!result)
        return json::object();
    EXPECT_EQ(result->status, expectStatus) << path << ": " << result->body;
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    return BodyJson(result);
}

// Puts name and rank in one string, such as "Bob#1", so that a single comparison covers who is
// listed, in what order and with which rank. The board must hold a `runs` list.
std::vector<std::string> Names(const json& board)
{
    std::vector<std::string> names;
    for (const json& row : board["runs"])
        names.push_back(row["name"].get<std::string>() + "#" + std::to_string(row["rank"].get<int>()));
    return names;
}

// Variants of the fast run that the board must refuse, with the error code.
struct Refusal {
    const char* what;
    std::string text;
    int status;
    const char* error;
};

// Each variant is meant to have one flaw, so that the error code shows which check refused it. A
// readable replay that does not qualify gets 422, text that is no replay gets 400.
std::vector<Refusal> Refusals(const Flights& flights)
{
    std::vector<Refusal> refusals;
    Replay tampered = flights.fast;
    // The inputs stay as flown and only the claimed time is a second shorter, so just flying the
    // run again can expose it.
    tampered.result.ms -= 1000;
    refusals.push_back({"a result it does not reach", ReplayToText(tampered), 422, "does_not_verify"});
    Replay otherRules = flights.fast;
    otherRules.rules = 1;
    refusals.push_back({"other race rules", ReplayToText(otherRules), 422, "other_rules"});
    Replay custom = flights.fast;
    custom.settings.maxSpeed *= 1.5f;
    // The result is flown anew under the changed settings and so is true to them. Without this the
    // run could be refused as does_not_verify, and the custom field would go untested.
    SetResultByFlying(&custom);
    refusals.push_back({"a custom field", ReplayToText(custom), 422, "custom_field"});
    Replay unfinished = flights.fast;
    // Each entry covers `count` ticks, so after dropping half of the entries the total has to be
    // added up again to agree with the list. The result is then flown again to be true for the
    // shorter run.
    unfinished.runs.resize(unfinished.runs.size() / 2);
    unfinished.cTicks = 0;
    for (const ReplayRun& run : unfinished.runs)
        unfinished.cTicks += run.count;
    SetResultByFlying(&unfinished);
    refusals.push_back({"a run short of the eighth gate", ReplayToText(unfinished), 422, "not_finished"});
    // Starts from the consistent short run and changes the gate count alone. The claim now
    // disagrees with the flight, so the answer is does_not_verify and no longer not_finished.
    Replay claimsFinish = unfinished;
    claimsFinish.result.gates = 8;
    refusals.push_back({"an unfinished run claiming the finish", ReplayToText(claimsFinish), 422, "does_not_verify"});
    refusals.push_back({"no replay at all", "hello, board", 400, "malformed_replay"});
    refusals.push_back({"a replay cut in its header", flights.fastText.substr(0, 40), 400, "malformed_replay"});
    refusals.push_back({"an empty body", "", 400, "malformed_replay"});
    return refusals;
}

} // namespace

// The steps share one board and build on each other: ranks, names and stored runs come from the
// steps before, so their order matters. The board must start without runs on the test field, or
// the first rank of 1 would not hold. A failed ASSERT leaves the function and skips the rest.
void RunBoardApiCases(BoardProcess* pboard, const std::string& logPath)
{
    const Flights& flights = TestFlights();
    ASSERT_EQ(flights.fast.result.gates, 8) << "the pilot did not finish " << kFieldCode;
    ASSERT_EQ(flights.slow.result.gates, 8) << "no slower variant of the pilot's run finishes";
    const std::unique_ptr<httplib::Client> pclient = pboard->Client();
    httplib::Client* client = pclient.get();
    std::vector<std::string> tokens;

    // Register: a name taken in another case or form is refused.
    const std::string alice = Register(client, "Alice");
    const std::string bob = Register(client, "Bob");
    const std::string carol = Register(client, "Carol");
    // Kept for the last step, which searches the log for them.
    tokens = {alice, bob, carol};
    EXPECT_EQ(alice.size(), 64u);
    EXPECT_NE(alice, bob);
    // Names are compared without regard to case, and look-alike characters count as the same: the
    // digit 1 in "A1ice" stands for the l.
    for (const char* taken : {"alice", "ALICE", "A1ice"}) {
        const auto result = client->Post("/api/1/players", json{{"name", taken}}.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 409) << taken;
        EXPECT_EQ(BodyJson(result).value("error", ""), "name_taken") << taken;
    }

    // Submit: Alice's slow run, Bob and Carol the same fast run (a tie goes
    // to the earlier), then Alice's fast one becomes her best.
    json answer = Submit(client, alice, flights.slowText, 201);
    // The defaults in these lookups are wrong answers on purpose, so a missing field fails the
    // check. That is why `best` defaults to false where true is expected, and to true where false
    // is.
    EXPECT_EQ(answer.value("field", ""), kFieldCode);
    EXPECT_EQ(answer.value("time_ms", int64_t(0)), flights.slow.result.ms);
    EXPECT_EQ(answer.value("rank", 0), 1);
    EXPECT_TRUE(answer.value("best", false));
    // Remembered because this run is beaten below, after which its replay must no longer be
    // served.
    const int64_t aliceSlowRun = answer.value("run", int64_t(0));
    answer = Submit(client, bob, flights.fastText, 201);
    EXPECT_EQ(answer.value("rank", 0), 1);
    // Carol's file names Bob as its pilot: the board names a run by its
    // token's player only, so it still ranks as hers (the reads below).
    Replay claimed = flights.fast;
    claimed.pilot = "Bob";
    answer = Submit(client, carol, ReplayToText(claimed), 201);
    EXPECT_EQ(answer.value("rank", 0), 2) << "a tie ranks by the earlier submission";
    answer = Submit(client, alice, flights.fastText, 201);
    EXPECT_TRUE(answer.value("best", false));
    // Her time now equals Bob's and Carol's, but theirs were sent earlier, so she is third.
    EXPECT_EQ(answer.value("rank", 0), 3);
    const int64_t aliceFastRun = answer.value("run", int64_t(0));
    answer = Submit(client, alice, flights.slowText, 201);
    EXPECT_FALSE(answer.value("best", true)) << "a slower run is no new best";
    // A slower run is still accepted with 201; the rank in the answer is that of the player's best
    // and not of the run just sent.
    EXPECT_EQ(answer.value("rank", 0), 3);

    // A client that forgets the file's type (curl sends a form) is read the same.
    const auto asForm =
        client->Post("/api/1/runs", Bearer(carol), flights.fastText, "application/x-www-form-urlencoded");
    ASSERT_TRUE(asForm);
    EXPECT_EQ(asForm->status, 201) << asForm->body;
    // The run equals Carol's best, and a tie is no new best.
    EXPECT_FALSE(BodyJson(asForm).value("best", true));

    // Refusals store nothing: the board reads the same afterwards.
    const json before = GetJson(client, std::string("/api/1/fields/") + kFieldCode, 200);
    for (const Refusal& refusal : Refusals(flights)) {
        // Alice's token is valid throughout, so a refusal has to come from the replay itself.
        answer = Submit(client, alice, refusal.text, refusal.status);
        EXPECT_EQ(answer.value("error", ""), refusal.error) << refusal.what;
        EXPECT_FALSE(answer.value("message", "").empty()) << refusal.what;
    }
    EXPECT_EQ(GetJson(client, std::string("/api/1/fields/") + kFieldCode, 200)["runs"], before["runs"]);

    // Reads: the board in any spelling of its code, top and around.
    for (const char* spelling : {"0000-002T", "0000002t", "OOOO-002T", "0000-002T-N"}) {
        // Left-out hyphens, small letters, the letter O for zero and an added last group all lead
        // to the same field, and the answer names it in the one standard spelling.
        const json board = GetJson(client, std::string("/api/1/fields/") + spelling, 200);
        EXPECT_EQ(board.value("field", ""), kFieldCode) << spelling;
        EXPECT_EQ(Names(board), (std::vector<std::string>{"Bob#1", "Carol#2", "Alice#3"})) << spelling;
    }
    json board = GetJson(client, std::string("/api/1/fields/") + kFieldCode + "?top=1&around=carol", 200);
    // top=1 gives Bob, and around=carol gives Carol with her neighbours Bob and Alice. The two
    // parts are merged: Bob appears once and the order stays by rank.
    EXPECT_EQ(Names(board), (std::vector<std::string>{"Bob#1", "Carol#2", "Alice#3"}));
    board = GetJson(client, std::string("/api/1/fields/") + kFieldCode + "?top=1", 200);
    // Has to hold before the row is used: indexing an empty list in the lines below would be
    // undefined.
    ASSERT_EQ(board["runs"].size(), 1u);
    const json& top = board["runs"][0];
    EXPECT_EQ(top.value("time_ms", int64_t(0)), flights.fast.result.ms);
    ASSERT_EQ(top["splits_ms"].size(), 8u);
    // One split for each of the eight gates; the last gate is the finish, so its split equals the
    // total time.
    EXPECT_EQ(top["splits_ms"][7].get<int64_t>(), flights.fast.result.ms);
    EXPECT_EQ(top.value("submitted", "").size(), 24u);
    // An unknown name in `around` is no error; the request then simply gives the top rows.
    EXPECT_EQ(GetJson(client, std::string("/api/1/fields/") + kFieldCode + "?top=5&around=Nobody", 200)["runs"].size(),
              3u);
    // A valid code that nobody has flown is an empty board with 200, not a 404.
    EXPECT_EQ(GetJson(client, "/api/1/fields/0000-009N", 200)["runs"].size(), 0u) << "a field with no run yet";

    // The best's replay downloads as the game's file; a beaten best's is gone.
    const auto replay = client->Get(("/api/1/runs/" + std::to_string(aliceFastRun) + "/replay").c_str());
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->status, 200);
    // The file must come back byte for byte as it was sent, not written anew from parsed values.
    EXPECT_EQ(replay->body, flights.fastText);
    EXPECT_EQ(replay->get_header_value("Content-Type"), kReplayType);
    // The name is checked only up to "run"; what follows is left open.
    EXPECT_NE(replay->get_header_value("Content-Disposition").find("attachment; filename=\"0000-002T-run"),
              std::string::npos);
    EXPECT_NE(replay->get_header_value("Cache-Control").find("immutable"), std::string::npos);
    // Only a player's best keeps its replay, so the run Alice has beaten is no longer found.
    GetJson(client, "/api/1/runs/" + std::to_string(aliceSlowRun) + "/replay", 404);

    // A player's bests, by any spelling of the name.
    json player = GetJson(client, "/api/1/players/aLiCe", 200);
    // The path may spell the name in any case, but the answer shows it as it was registered.
    EXPECT_EQ(player.value("name", ""), "Alice");
    ASSERT_EQ(player["runs"].size(), 1u);
    EXPECT_EQ(player["runs"][0].value("rank", 0), 3);
    EXPECT_EQ(player["runs"][0].value("run", int64_t(0)), aliceFastRun);

    // Rename: the old name is free again, a taken one is refused.
    auto renamed =
        client->Patch("/api/1/players/me", Bearer(alice), json{{"name", "Alicia"}}.dump(), "application/json");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, 200) << renamed->body;
    GetJson(client, "/api/1/players/Alice", 404);
    // The runs belong to the player and not to the name, so Alice's best moves along to the new
    // one.
    EXPECT_EQ(GetJson(client, "/api/1/players/alicia", 200)["runs"].size(), 1u);
    renamed = client->Patch("/api/1/players/me", Bearer(alice), json{{"name", "BOB"}}.dump(), "application/json");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->status, 409);

    // The daily board: runs submitted today on today's field.
    const json past = GetJson(client, "/api/1/daily/2020-01-01", 200);
    // The expected code is computed here from the date, so board and game must derive the same
    // field for a day.
    EXPECT_EQ(past.value("field", ""), FieldCodeForDisplay(DailySeed(2020, 1, 1)));
    EXPECT_TRUE(past["runs"].empty());
    // The pilot may fail to finish today's field. Such a run would be refused, so the step is left
    // out on those days.
    if (flights.daily.result.gates == 8) {
        Submit(client, bob, ReplayToText(flights.daily), 201);
        const json today = GetJson(client, "/api/1/daily/today", 200);
        EXPECT_EQ(Names(today), std::vector<std::string>{"Bob#1"});
        // Uses the date the board itself gave for "today", so the named and the dated address must
        // show the same rows.
        EXPECT_EQ(GetJson(client, "/api/1/daily/" + today.value("date", ""), 200)["runs"], today["runs"]);
    }

    // Invalid reads are 400, unknown things 404.
    const struct {
        // The limits of `top` are tested from just outside: 0 and 101 are refused, so 1 to 100
        // remain. A run id that is no valid number, such as "abc" or "-1", counts as a run that
        // does not exist and gives 404, not 400.
        const char* path;
        int status;
    } reads[] = {{"/api/1/fields/XYZ", 400},
                 {"/api/1/fields/00D7-RR1Z-X", 400},
                 {"/api/1/fields/0000-002T?top=0", 400},
                 {"/api/1/fields/0000-002T?top=101", 400},
                 {"/api/1/fields/0000-002T?top=ten", 400},
                 {"/api/1/daily/2026-13-01", 400},
                 {"/api/1/daily/tomorrow", 400},
                 {"/api/1/runs/999999/replay", 404},
                 {"/api/1/runs/abc/replay", 404},
                 {"/api/1/runs/-1/replay", 404},
                 {"/api/1/players/Nobody", 404},
                 {"/api/1/nothing", 404},
                 {"/api/2/fields/0000-002T", 404}};
    for (const auto& read : reads) {
        const json error = GetJson(client, read.path, read.status);
        EXPECT_FALSE(error.value("error", "").empty()) << read.path;
    }

    // The par is flown off the request path, once, and shown with the medals.
    // The board gives its pilot three minutes (a sanitizer build on a busy
    // machine); the wait is a little longer.
    json par;
    // 200 seconds are the board's 180 and 20 more. The steady clock keeps the limit right even if
    // the machine's time is set during the wait.
    const auto parDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
    while (std::chrono::steady_clock::now() < parDeadline) {
        par = GetJson(client, std::string("/api/1/fields/") + kFieldCode, 200);
        // `par_ms` is null until the flight is done. If the deadline passes first, `par` holds the
        // last answer and the comparison below reports it.
        if (!par["par_ms"].is_null())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_EQ(par["par_ms"], json(flights.fast.result.ms)) << "the board's pilot flies as the test's does";
    EXPECT_TRUE(par["medals_ms"].is_object());

    // The pages and the operator's endpoints, with the headers that fit each.
    const struct {
        // `type` is compared as a prefix, since a charset may follow it; `cache` must match in
        // full, and `text` only has to occur somewhere in the body.
        const char* path;
        const char* type;
        const char* cache;
        const char* text;
    } pages[] = {
        {"/", "text/html", "public, max-age=5", "Daily Field"},
        {"/fields/0000002t", "text/html", "public, max-age=5", "race this ghost"},
        {"/players/bob", "text/html", "public, max-age=5", "0000-002T"},
        {"/style.css", "text/css", "public, max-age=86400", "color-scheme: dark"},
        {"/healthz", "application/json", "no-store", "\"ok\""},
        {"/metrics", "text/plain", "no-store", "vortlane_board_requests_total{route=\"/api/1/runs\",status=\"201\"}"},
    };
    for (const auto& page : pages) {
        const auto result = client->Get(page.path);
        ASSERT_TRUE(result) << page.path;
        EXPECT_EQ(result->status, 200) << page.path;
        // rfind with position 0 looks at the very start only, which makes it a test for a prefix.
        EXPECT_EQ(result->get_header_value("Content-Type").rfind(page.type, 0), 0u) << page.path;
        EXPECT_EQ(result->get_header_value("Cache-Control"), page.cache) << page.path;
        EXPECT_EQ(result->get_header_value("Content-Security-Policy").rfind("default-src 'self'", 0), 0u) << page.path;
        EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff") << page.path;
        EXPECT_NE(result->body.find(page.text), std::string::npos) << page.path;
    }
    const std::string metrics = client->Get("/metrics")->body;
    // The names that end in a space are checked for presence only, with any value. The queue must
    // read 0: nothing may still be waiting to be verified once the earlier steps are answered.
    for (const char* line : {"vortlane_board_verification_seconds_count ", "vortlane_board_verification_queue 0",
                             "vortlane_board_database_seconds_total ", "vortlane_board_runs_accepted_total "})
        EXPECT_NE(metrics.find(line), std::string::npos) << line;

    // One line per request, and no token anywhere in the log.
    std::ifstream log(logPath);
    std::stringstream text;
    text << log.rdbuf();
    // Searched at the end, when registrations, submissions and renames have all passed through the
    // log.
    for (const std::string& token : tokens)
        EXPECT_EQ(text.str().find(token), std::string::npos) << "a token in the log";
    // The refused runs from above must have left both the request line with its status and the
    // reason as an error code.
    EXPECT_NE(text.str().find("\"POST /api/1/runs\" 422"), std::string::npos);
    EXPECT_NE(text.str().find("refused does_not_verify"), std::string::npos);
}
