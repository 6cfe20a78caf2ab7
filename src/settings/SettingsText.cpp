// SPDX-License-Identifier: MIT
#include "settings/SettingsText.h"

using Json = nlohmann::json;

// Guards and converts settings text in both directions. Parsing refuses by size first, then by a
// bracket scan that only tracks depth and strings, and only then builds JSON; writing puts each
// top-level key on its own line. Mismatched brackets pass the scan and are left for the parser to
// reject.
bool NestsDeeperThan(const char* data, size_t size, int limit)
{
    int depth = 0;
    bool fInString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (fInString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                fInString = false;
        } else if (c == '"') {
            fInString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Closers at depth 0 are ignored; if they were counted, a leading ]]] would let three
            // extra levels past the limit.
            --depth;
        }
    }
    return false;
}

SettingsTextVerdict ParseSettingsText(const char* data, size_t size, Json* pvalues)
{
    if (size > kSettingsTextMaxBytes)
        return kSettingsTextTooLarge;
    // Empty text may come with a null pointer; the parser then finds no value and the verdict is
    // invalid.
    if (size > 0 && !data)
        return kSettingsTextInvalid;
    if (NestsDeeperThan(data, size, kSettingsTextMaxDepth))
        return kSettingsTextTooDeep;
    // The last argument turns parse exceptions off, so a syntax error comes back as a discarded
    // value.
    Json parsed = Json::parse(data, data + size, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return kSettingsTextInvalid;
    *pvalues = std::move(parsed);
    return kSettingsTextOk;
}

const char* SettingsTextVerdictWords(SettingsTextVerdict verdict)
{
    switch (verdict) {
    case kSettingsTextOk:
        return "valid settings";
    case kSettingsTextTooLarge:
        return "too large to be settings";
    case kSettingsTextTooDeep:
        return "too deeply nested to be settings";
    case kSettingsTextInvalid:
        break;
    }
    return "not valid settings";
}

std::string FormatSettingsText(const Json& values)
{
    if (!values.is_object() || values.empty())
        return values.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string text = "{";
    const char* separator = "\n";
    // The separator gains its comma after the first entry, so no comma trails the last one.
    for (const auto& entry : values.items()) {
        text += separator;
        text += "  ";
        text += Json(entry.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        text += ": ";
        text += entry.value().dump(-1, ' ', false, Json::error_handler_t::replace);
        separator = ",\n";
    }
    text += "\n}\n";
    return text;
}
