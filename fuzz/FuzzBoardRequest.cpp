// SPDX-License-Identifier: MIT
// One request to the board's own request handling (routes, names, tokens,
// codes, queries, the store and the pages), as the HTTP library hands it
// over: "METHOD PATH?QUERY", header lines, a blank line, the body. Every
// answer must be a status the board gives, with a body of its declared kind.
#include "board/BoardService.h"
#include "board/BoardStore.h"
#include "race/Replay.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// A verifier that takes a replay that reads, at its own word: the store's
// paths get exercised without flying a world.
RunVerdict ReadOnlyVerdict(const std::string& text)
{
    RunVerdict verdict;
    Replay replay;
    std::string reason;
    if (!ReplayFromText(text, &replay, &reason) || replay.result.gates != 8 || replay.result.ms <= 0) {
        verdict.status = 422;
        verdict.error = "does_not_verify";
        verdict.message = reason;
        return verdict;
    }
    verdict.fAccepted = true;
    verdict.status = 201;
    verdict.seed = replay.seed;
    verdict.field = "0000-002T";
    verdict.density = "N";
    verdict.ms = replay.result.ms;
    verdict.splitsMs.assign(8, replay.result.ms);
    return verdict;
}

struct Board {
    BoardStore store;
    BoardMetrics metrics;
    std::unique_ptr<BoardService> pservice;
    Board()
    {
        store.Open(":memory:", 1);
        BoardLimits limits;
        limits.readsPerMinute = 1 << 30;
        limits.writesPerMinute = 1 << 30;
        pservice = std::make_unique<BoardService>(&store, ReadOnlyVerdict, limits, &metrics,
                                                  [] { return int64_t(1798000000000); });
    }
};

// The query as the HTTP library splits it (already percent-decoded there).
void ReadQuery(const std::string& text, BoardRequest* prequest)
{
    size_t start = 0;
    while (start <= text.size()) {
        const size_t amp = text.find('&', start);
        const std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const size_t equals = pair.find('=');
        prequest->query.emplace(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        if (amp == std::string::npos)
            break;
        start = amp + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Board* s_pboard = new Board();
    const std::string input(reinterpret_cast<const char*>(data), size);
    BoardRequest request;
    request.remoteAddr = "127.0.0.1";
    size_t at = input.find('\n');
    const std::string line = input.substr(0, at);
    const size_t space = line.find(' ');
    request.method = line.substr(0, space);
    std::string target = space == std::string::npos ? "/" : line.substr(space + 1);
    const size_t question = target.find('?');
    if (question != std::string::npos) {
        ReadQuery(target.substr(question + 1), &request);
        target.resize(question);
    }
    request.path = target;
    while (at != std::string::npos) {
        const size_t next = input.find('\n', at + 1);
        const std::string header = input.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        at = next;
        if (header.empty())
            break;
        const size_t colon = header.find(": ");
        if (colon != std::string::npos)
            request.headers[header.substr(0, colon)] = header.substr(colon + 2);
    }
    if (at != std::string::npos)
        request.body = input.substr(at + 1);

    const BoardResponse response = s_pboard->pservice->Handle(request);
    if (response.status < 200 || response.status > 503 || response.status == 500)
        __builtin_trap(); // a status the board never means to give
    if (response.contentType.rfind("application/json", 0) == 0 && !nlohmann::json::accept(response.body))
        __builtin_trap(); // a JSON answer that is not JSON
    return 0;
}
