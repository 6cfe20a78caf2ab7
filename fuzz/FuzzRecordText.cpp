// SPDX-License-Identifier: MIT
// A per-field record file's text as the records folder reads it, for the
// field of the seed corpus; a record it accepts must write back to text that
// reads again to the very same text.
#include "race/RecordStore.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The field the corpus's records belong to: the default field settings.
const uint32_t kSeed = 0x00C0FFEEu;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > RecordStore::kMaxFileBytes)
        return 0; // the file reader refuses these unread
    static const FieldSettings field = DefaultFieldSettings();
    FieldRecord record;
    std::string reason;
    if (!RecordStore::FromText(std::string(reinterpret_cast<const char*>(data), size), kSeed, field, &record, &reason))
        return 0;
    const std::string written = RecordStore::ToText(kSeed, field, record);
    FieldRecord reread;
    if (!RecordStore::FromText(written, kSeed, field, &reread, &reason))
        __builtin_trap(); // a record we wrote could not be read back
    if (RecordStore::ToText(kSeed, field, reread) != written)
        __builtin_trap(); // a second round changed the record
    return 0;
}
