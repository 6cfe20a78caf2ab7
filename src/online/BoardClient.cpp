// SPDX-License-Identifier: MIT
#include "online/BoardClient.h"

#include "sys/DurableFile.h"
#include "sys/PercentEncoding.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>
#include <unistd.h>
#include <utility>

using nlohmann::json;

// The HTTP client of the request in flight, so that the destructor can
// close its socket instead of waiting out a slow board.
struct BoardClient::Active {
    // Guards pclient, so that stop() is called only while the client it points to still exists.
    std::mutex mutex;
    httplib::Client* pclient = nullptr;
    // Atomic because the content receiver reads it without taking the mutex.
    std::atomic<bool> fStop{false};
};

// Needs fAnswered, so that a proxy's own 404 page does not cost the player a run. A 422 from the
// board is final, a 503 is not.
bool BoardAnswer::IsRefusedForGood() const
{
    if (!fAnswered || status < 400 || status >= 500)
        return false;
    return status != 401 && status != 403 && status != 408 && status != 429;
}

std::string BoardAnswer::RefusalWords() const { return BoardWords(message.empty() ? error : message); }

std::string BoardWords(const std::string& text)
{
    // The cast lets bytes from 0x80 up through, so UTF-8 names survive while control characters
    // and DEL are dropped.
    std::string out;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= ' ' && c != 0x7f)
            out += c;
        // Counts the bytes kept, not those read: dropped characters do not use up the 80.
        if (out.size() >= 80)
            break;
    }
    return out;
}

namespace {

// Compares the start only, so a charset parameter after the type is accepted.
bool IsJsonType(const std::string& contentType) { return contentType.compare(0, 16, "application/json") == 0; }

// A missing key, a string such as "5" and a fraction such as 5.0 all give the fallback, so reading
// a field never throws.
int64_t NumberOr(const json& object, const char* key, int64_t fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return fallback;
    return it->get<int64_t>();
}

std::string TextOr(const json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::string();
    return it->get<std::string>();
}

// The status stays as it was, so a caller can still see what came with the foreign answer.
void NotTheBoard(BoardAnswer* panswer)
{
    panswer->fAnswered = false;
    panswer->error = "not_board";
}

// One bad row refuses the whole list, and the rows read before it stay in *panswer for the caller
// to clear. An empty array is well formed: a board without runs.
bool ReadRows(const json& body, BoardAnswer* panswer)
{
    const auto it = body.find("runs");
    if (it == body.end() || !it->is_array())
        return false;
    constexpr size_t kMaxRows = 200;
    for (const json& entry : *it) {
        // The 200th row is still taken; a 201st refuses the answer.
        if (!entry.is_object() || panswer->rows.size() >= kMaxRows)
            return false;
        BoardRow row;
        row.rank = int(NumberOr(entry, "rank", 0));
        row.name = TextOr(entry, "name");
        row.ms = NumberOr(entry, "time_ms", 0);
        row.run = NumberOr(entry, "run", 0);
        const auto replay = entry.find("replay");
        row.fReplay = replay != entry.end() && replay->is_boolean() && replay->get<bool>();
        if (row.rank <= 0 || row.ms <= 0 || row.name.empty())
            return false;
        panswer->rows.push_back(std::move(row));
    }
    return true;
}

} // namespace

// The caller must have set panswer->call, which picks the form expected. On a malformed answer the
// rows are cleared, but fields such as name or token may hold what was read, so look at fAnswered
// or IsSuccess first.
void ReadBoardAnswer(int status, const std::string& contentType, const std::string& body, BoardAnswer* panswer)
{
    panswer->status = status;
    // Only a 200 carries the file itself; a refused replay request goes on to the JSON branch
    // below for its error code.
    if (panswer->call == BoardCall::kReplay && status == 200) {
        if (contentType.compare(0, 29, "application/x-vortlane-replay") != 0) {
            NotTheBoard(panswer);
            return;
        }
        panswer->fAnswered = true;
        panswer->body = body;
        return;
    }
    // Parsing without exceptions yields a discarded value for broken JSON, which is no object and
    // so fails the next test just like a wrong content type.
    const json parsed = IsJsonType(contentType) ? json::parse(body, nullptr, false) : json();
    if (!parsed.is_object()) {
        NotTheBoard(panswer);
        return;
    }
    if (status >= 400) {
        panswer->error = TextOr(parsed, "error");
        panswer->message = TextOr(parsed, "message");
        // A refusal must carry an error code to count as the board's own; the message may be
        // missing.
        if (panswer->error.empty()) {
            NotTheBoard(panswer);
            return;
        }
        panswer->fAnswered = true;
        return;
    }
    bool fWellFormed = false;
    switch (panswer->call) {
    case BoardCall::kJoin:
        panswer->name = TextOr(parsed, "name");
        panswer->token = TextOr(parsed, "token");
        fWellFormed = status == 201 && !panswer->name.empty() && !panswer->token.empty();
        break;
    case BoardCall::kSendRun: {
        panswer->run = NumberOr(parsed, "run", 0);
        panswer->field = TextOr(parsed, "field");
        panswer->ms = NumberOr(parsed, "time_ms", 0);
        panswer->rank = int(NumberOr(parsed, "rank", 0));
        const auto best = parsed.find("best");
        panswer->fBest = best != parsed.end() && best->is_boolean() && best->get<bool>();
        fWellFormed = status == 201 && panswer->run > 0 && panswer->rank > 0;
        break;
    }
    case BoardCall::kField:
    case BoardCall::kDaily:
        panswer->field = TextOr(parsed, "field");
        panswer->parMs = NumberOr(parsed, "par_ms", 0);
        fWellFormed = status == 200 && !panswer->field.empty() && ReadRows(parsed, panswer);
        break;
    case BoardCall::kReplay:
        break;
    }
    if (!fWellFormed) {
        panswer->rows.clear();
        NotTheBoard(panswer);
        return;
    }
    panswer->fAnswered = true;
}

// The thread starts in the last initializer, and m_thread is the last member declared, so Run
// finds the queue, mutex and m_pactive already built. Keep m_thread last in the class.
BoardClient::BoardClient(const BoardAddress& address)
    : m_address(address),
      m_pactive(new Active),
      m_thread(&BoardClient::Run, this)
{}

// Requests still queued and answers not yet polled are dropped. m_fStopping ends the wait for
// work, fStop ends the request in flight; both must be set before the join, and m_pactive can go
// only after it, since the worker uses it.
BoardClient::~BoardClient()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fStopping = true;
    }
    m_wake.notify_all();
    {
        std::lock_guard<std::mutex> lock(m_pactive->mutex);
        // Set under the mutex under which PerformWith registers its client: either the worker sees
        // the flag before it starts, or pclient is there to be stopped.
        m_pactive->fStop = true;
        if (m_pactive->pclient != nullptr)
            m_pactive->pclient->stop();
    }
    m_thread.join();
    delete m_pactive;
}

bool BoardClient::Submit(BoardRequestItem item)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The request in flight has left the queue and does not count towards kMaxQueued.
        if (m_fStopping || m_queue.size() >= kMaxQueued)
            return false;
        m_queue.push_back(std::move(item));
    }
    m_wake.notify_one();
    return true;
}

void BoardClient::Poll(std::vector<BoardAnswer>* panswers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (BoardAnswer& answer : m_answers)
        panswers->push_back(std::move(answer));
    m_answers.clear();
}

// Answers waiting for Poll are not counted.
size_t BoardClient::Pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size() + m_cInFlight;
}

void BoardClient::Run()
{
    for (;;) {
        BoardRequestItem item;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_fStopping || !m_queue.empty(); });
            // Stopping wins over queued work, so the destructor never waits for more than the
            // current request.
            if (m_fStopping)
                return;
            item = std::move(m_queue.front());
            m_queue.pop_front();
            ++m_cInFlight;
        }
        // Runs without m_mutex, so Submit, Poll and Pending do not wait for the network.
        BoardAnswer answer = PerformWith(m_address, item, m_pactive, kRequestSeconds);
        // The count and the answer change under one lock: whoever sees Pending fall to 0 finds the
        // answer at the next Poll.
        std::lock_guard<std::mutex> lock(m_mutex);
        --m_cInFlight;
        m_answers.push_back(std::move(answer));
    }
}

BoardAnswer BoardClient::Perform(const BoardAddress& address, const BoardRequestItem& item, int requestSeconds)
{
    // A private Active: nothing outside this call can stop the request, which leaves its own
    // deadline to end it.
    Active active;
    return PerformWith(address, item, &active, requestSeconds);
}

namespace {

std::string ErrorCodeFor(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Connection:
        return "unreachable";
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
        return "tls";
    case httplib::Error::Read:
    case httplib::Error::Write:
        return "timeout";
    default:
        return "unreachable";
    }
}

} // namespace

BoardAnswer BoardClient::PerformWith(const BoardAddress& address, const BoardRequestItem& item, Active* pactive,
                                     int requestSeconds)
{
    BoardAnswer answer;
    answer.call = item.call;
    answer.tag = item.tag;
    httplib::Request request;
    request.headers.emplace("Accept", "application/json");
    request.headers.emplace("User-Agent", "vortlane");
    const std::string api = address.pathPrefix + "/api/1/";
    std::string query;
    // Starts with "&" because it follows "?top=10" in the path: "fields/ABC?top=10&around=Ann".
    if (!item.around.empty())
        query = "&around=" + PercentEncoded(item.around);
    switch (item.call) {
    case BoardCall::kJoin:
        request.method = "POST";
        request.path = api + "players";
        request.body = json{{"name", item.argument}}.dump();
        request.headers.emplace("Content-Type", "application/json");
        break;
    case BoardCall::kSendRun:
        request.method = "POST";
        request.path = api + "runs";
        request.body = item.body;
        // Bytes given in body win over the file. The file is read here, on the calling thread, and
        // a failure ends the request before any connection.
        if (request.body.empty() && !item.bodyPath.empty()) {
            std::string why;
            if (ReadCappedFile(item.bodyPath, kMaxSentBytes, &request.body, &why) != kFileRead) {
                answer.error = "unreadable";
                return answer;
            }
        }
        request.headers.emplace("Content-Type", "application/x-vortlane-replay");
        request.headers.emplace("Authorization", "Bearer " + item.token);
        break;
    case BoardCall::kField:
        request.method = "GET";
        request.path = api + "fields/" + PercentEncoded(item.argument) + "?top=10" + query;
        break;
    case BoardCall::kDaily:
        request.method = "GET";
        request.path = api + "daily/" + PercentEncoded(item.argument) + "?top=10" + query;
        break;
    case BoardCall::kReplay:
        request.method = "GET";
        request.path = api + "runs/" + PercentEncoded(item.argument) + "/replay";
        // The headers are a multimap, so emplace alone would send a second Accept beside the JSON
        // one.
        request.headers.erase("Accept");
        request.headers.emplace("Accept", "application/x-vortlane-replay");
        break;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(requestSeconds);
    std::string body;
    bool fTooLarge = false;
    std::atomic<bool> fLate{false};
    // Status and content type are copied out in the handler because they are needed even when send
    // fails: a status of 0 afterwards means no headers came.
    int status = 0;
    std::string contentType;
    request.response_handler = [&](const httplib::Response& response) {
        status = response.status;
        contentType = response.get_header_value("Content-Type");
        // A redirect is never followed: the token must not go elsewhere.
        return status < 300 || status >= 400;
    };
    // Returning false aborts the transfer, and the flag set before it tells the code after send
    // why.
    request.content_receiver = [&](const char* pdata, size_t cb, uint64_t, uint64_t) {
        if (pactive->fStop)
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            fLate = true;
            return false;
        }
        // Tested before the append, so body never grows past the limit; an answer of exactly
        // kMaxAnswerBytes is taken.
        if (body.size() + cb > kMaxAnswerBytes) {
            fTooLarge = true;
            return false;
        }
        body.append(pdata, cb);
        return true;
    };
    httplib::Client client(address.Origin());
    client.set_connection_timeout(kTimeoutSeconds, 0);
    client.set_read_timeout(kTimeoutSeconds, 0);
    client.set_write_timeout(kTimeoutSeconds, 0);
    client.set_follow_location(false);
    client.set_keep_alive(false);
    if (!address.IsPlain())
        client.enable_server_certificate_verification(true);
    {
        std::lock_guard<std::mutex> lock(pactive->mutex);
        // Checked and registered under one lock, the other half of the destructor's handshake.
        if (pactive->fStop) {
            answer.error = "stopped";
            return answer;
        }
        pactive->pclient = &client;
    }
    // A board that trickles its headers a byte at a time keeps every read
    // within its timeout: at the deadline the watchdog closes the socket.
    std::mutex doneMutex;
    std::condition_variable doneWake;
    bool fDone = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> doneLock(doneMutex);
        // The predicate covers a request that ends before the watchdog starts to wait: it then
        // returns at once, without a missed wake-up.
        if (doneWake.wait_until(doneLock, deadline, [&] { return fDone; }))
            return;
        fLate = true;
        // Taken while doneMutex is held. No other path holds both at once, and none may take them
        // in the opposite order.
        std::lock_guard<std::mutex> lock(pactive->mutex);
        if (pactive->pclient != nullptr)
            pactive->pclient->stop();
    });
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool fSent = client.send(request, response, error);
    {
        std::lock_guard<std::mutex> doneLock(doneMutex);
        fDone = true;
    }
    doneWake.notify_all();
    // The watchdog uses locals of this function, so it must be gone before they are; pclient is
    // then cleared before the client is destroyed.
    watchdog.join();
    {
        std::lock_guard<std::mutex> lock(pactive->mutex);
        pactive->pclient = nullptr;
    }
    // The order matters from here on: a stop, a redirect, an oversized body and the deadline each
    // make send fail too, so they are told apart before the general failure.
    if (pactive->fStop) {
        answer.error = "stopped";
        return answer;
    }
    if (status >= 300 && status < 400) {
        answer.status = status;
        answer.error = "redirect";
        return answer;
    }
    if (fTooLarge) {
        answer.status = status;
        answer.error = "too_large";
        return answer;
    }
    if (fLate) {
        answer.status = status;
        answer.error = "timeout";
        return answer;
    }
    if (!fSent) {
        answer.status = status;
        // With a status the board was reached and the body broke off; without one the library's
        // error decides.
        answer.error = status != 0 ? "timeout" : ErrorCodeFor(error);
        return answer;
    }
    // The text is in body, since the content receiver took it in place of the response object.
    ReadBoardAnswer(response.status, contentType, body, &answer);
    // Anything else, a lost connection or a 401 for instance, leaves the file where it is for
    // another try.
    if (!item.bodyPath.empty() && (answer.IsSuccess() || answer.IsRefusedForGood()))
        ::unlink(item.bodyPath.c_str());
    return answer;
}
