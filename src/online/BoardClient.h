// SPDX-License-Identifier: MIT
#pragma once

#include "online/BoardAddress.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a request asks of the board.
enum class BoardCall {
    kJoin,    // register a name: the token comes back
    kSendRun, // a replay file with the player's token
    kField,   // a field's board, with the rows around a name
    kDaily,   // a day's board ("today" or YYYY-MM-DD)
    kReplay,  // one run's replay file
};

// One row of a board as the board lists it.
struct BoardRow {
    int rank = 0;
    std::string name;
    int64_t ms = 0;
    int64_t run = 0;
    bool fReplay = false;
};

// How a request ended. fAnswered: the board itself answered (a JSON reply
// of its own, or the file asked for); otherwise the board could not be
// reached or what came back was not the board's (error says which).
struct BoardAnswer {
    BoardCall call = BoardCall::kField;
    uint64_t tag = 0; // the caller's, handed back
    bool fAnswered = false;
    int status = 0;      // the HTTP status, 0 when none came
    std::string error;   // the board's error code, or one of ours (see BoardClient)
    std::string message; // the board's own words for a refusal
    // kJoin
    std::string name;
    std::string token;
    // kSendRun
    int64_t run = 0;
    std::string field;
    int64_t ms = 0;
    int rank = 0;
    bool fBest = false;
    // kField, kDaily (field also)
    int64_t parMs = 0;
    std::vector<BoardRow> rows;
    // kReplay
    std::string body;

    bool IsSuccess() const { return fAnswered && status >= 200 && status < 300; }
    // A refusal the same request would get again: an entry of the outbox
    // that got one is dropped. A missing or unknown token, too many requests
    // and a busy board are not: the run waits for a later try.
    bool IsRefusedForGood() const;
    // The board's words for a refusal, or its error code when it gave none,
    // as BoardWords.
    std::string RefusalWords() const;
};

// Text a board sent, cut to a line and to characters a menu or a terminal
// shows: a board is outside input and may send control characters.
std::string BoardWords(const std::string& text);

// One request waiting for the worker.
struct BoardRequestItem {
    BoardCall call = BoardCall::kField;
    uint64_t tag = 0;
    std::string argument; // the name, the code, the date or the run number
    std::string around;   // kField, kDaily: the name to list rows around
    std::string token;    // kSendRun
    std::string body;     // kSendRun: the replay file
    // kSendRun: where the replay file is, when body is empty. The worker
    // reads it (at most kMaxSentBytes) and deletes it once the board has
    // answered for it for good, so that no frame waits on the disk.
    std::string bodyPath;
};

// Talks to one board on a thread of its own, so that no frame ever waits
// for the network: Submit queues a request (a bounded queue), Poll hands
// back what has ended. Connect, read and write each time out after
// kTimeoutSeconds, a whole request after kRequestSeconds, no redirect is
// followed, an answer longer than kMaxAnswerBytes is cut off and refused,
// and https checks the board's certificate against the system's store.
//
// Our own error codes: "unreachable" (no connection), "timeout",
// "too_large", "redirect", "not_board" (an answer not in the board's form),
// "tls" (the certificate did not check out), "stopped", "unreadable" (the
// file to send could not be read).
class BoardClient {
public:
    static constexpr int kTimeoutSeconds = 5;
    static constexpr int kRequestSeconds = 15;
    static constexpr size_t kMaxAnswerBytes = 512 * 1024;
    static constexpr size_t kMaxQueued = 16;
    static constexpr size_t kMaxSentBytes = 1024 * 1024;

    explicit BoardClient(const BoardAddress& address);
    // Stops the request in flight and waits for the thread.
    ~BoardClient();
    BoardClient(const BoardClient&) = delete;
    BoardClient& operator=(const BoardClient&) = delete;

    const BoardAddress& Address() const { return m_address; }
    // False when the queue is full (the request is not taken).
    bool Submit(BoardRequestItem item);
    // Moves the answers that came in since the last call to *panswers; never blocks for long.
    void Poll(std::vector<BoardAnswer>* panswers);
    // Requests queued or in flight.
    size_t Pending() const;

    // The request's work, on the calling thread (the worker's, or a
    // command-line tool's), ended at requestSeconds whatever the board does.
    static BoardAnswer Perform(const BoardAddress& address, const BoardRequestItem& item,
                               int requestSeconds = kRequestSeconds);

private:
    struct Active;
    void Run();
    static BoardAnswer PerformWith(const BoardAddress& address, const BoardRequestItem& item, Active* pactive,
                                   int requestSeconds);

    BoardAddress m_address;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<BoardRequestItem> m_queue;
    std::vector<BoardAnswer> m_answers;
    size_t m_cInFlight = 0;
    bool m_fStopping = false;
    Active* m_pactive; // the request in flight, which the destructor cuts short
    std::thread m_thread;
};

// What a board's answer body says, read as the client does (for tests and
// fuzzing): fills *panswer from the status, content type and body.
void ReadBoardAnswer(int status, const std::string& contentType, const std::string& body, BoardAnswer* panswer);
