// SPDX-License-Identifier: MIT
// The settings file's text, parsed with the caps the store applies, and
// what the store would write back for it: that text must parse again to the
// same values.
#include "settings/SettingsText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nlohmann::json values;
    if (ParseSettingsText(reinterpret_cast<const char*>(data), size, &values) != kSettingsTextOk)
        return 0;
    const std::string written = FormatSettingsText(values);
    nlohmann::json reread;
    if (ParseSettingsText(written.data(), written.size(), &reread) != kSettingsTextOk)
        __builtin_trap(); // the store could not read back what it wrote
    if (FormatSettingsText(reread) != written)
        __builtin_trap(); // a second round changed the file
    return 0;
}
