// SPDX-License-Identifier: MIT
// The board standings kept in the cache folder, as the game reads them at
// start: whatever the file holds, what is read writes back to a file that
// reads again to the same standings.
#include "online/BoardStandingsCache.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > BoardStandingsCache::kMaxFileBytes)
        return 0; // the file reader refuses these unread
    const std::string board = "https://board.example.org:443";
    const int64_t now = 1800000000;
    const std::vector<KeptStanding> read =
        BoardStandingsCache::FromText(std::string(reinterpret_cast<const char*>(data), size), board, now);
    if (read.size() > BoardStandingsCache::kMaxKept)
        __builtin_trap(); // more than the file may hold
    const std::string written = BoardStandingsCache::ToText(board, read);
    const std::vector<KeptStanding> reread = BoardStandingsCache::FromText(written, board, now);
    if (reread.size() != read.size() || BoardStandingsCache::ToText(board, reread) != written)
        __builtin_trap(); // what we wrote did not read back the same
    return 0;
}
