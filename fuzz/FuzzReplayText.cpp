// SPDX-License-Identifier: MIT
// A replay file's text as --replay reads it; a recording it accepts must
// write back to text that reads again to the very same text.
#include "race/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Replay::kMaxFileBytes)
        return 0; // the file reader refuses these unread
    Replay replay;
    std::string reason;
    if (!ReplayFromText(std::string(reinterpret_cast<const char*>(data), size), &replay, &reason))
        return 0;
    const std::string written = ReplayToText(replay);
    Replay reread;
    if (!ReplayFromText(written, &reread, &reason))
        __builtin_trap(); // a recording we wrote could not be read back
    if (ReplayToText(reread) != written)
        __builtin_trap(); // a second round changed the recording
    return 0;
}
