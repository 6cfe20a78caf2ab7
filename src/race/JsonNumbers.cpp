// SPDX-License-Identifier: MIT
#include "race/JsonNumbers.h"

#include <charconv>
#include <cmath>
#include <limits>

using Json = nlohmann::json;

// Reads single values out of parsed JSON and reports a missing or wrong kind instead of throwing,
// and writes floats and field settings in a compact form. The settings functions build on the
// number helpers and on the key list of FieldSettings. IsSafeFileName applies the same care to
// names found in such files.
std::string JsonString(const Json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool JsonInteger(const Json& object, const char* key, int64_t lo, int64_t hi, int64_t* pvalue)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer())
        return false;
    // Above the signed range the conversion would wrap: 2^64 - 1 would read as -1 and could pass
    // the range test.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return false;
    const int64_t value = found->get<int64_t>();
    if (value < lo || value > hi)
        return false;
    *pvalue = value;
    return true;
}

// The pointer leads into object, so it holds only while object lives unchanged.
const Json* JsonArray(const Json& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->is_array() ? &*found : nullptr;
}

float JsonFloat(const Json& number)
{
    const double value = number.get<double>();
    // The negated test also catches a NaN. Positive infinity is returned for both signs; callers
    // test only for finiteness.
    if (!(std::fabs(value) <= double(std::numeric_limits<float>::max())))
        return std::numeric_limits<float>::infinity();
    return float(value);
}

// Widening 0.1f directly gives 0.10000000149011612. Going through its shortest text "0.1" gives
// the double 0.1, which JSON then writes just as briefly.
double ShortestFloat(float value)
{
    if (!std::isfinite(value))
        return 0.0;
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = double(value);
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

Json FieldSettingsToJson(const FieldSettings& settings)
{
    Json json = Json::object();
    for (int i = 0; i < FieldSettings::kCount; ++i)
        json[FieldSettings::kaszKeys[i]] = ShortestFloat(settings.Values()[i]);
    return json;
}

bool FieldSettingsFromJson(const Json& object, const char* key, FieldSettings* psettings)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_object())
        return false;
    // Filled aside, so *psettings stays untouched when a later key fails. Ranges are not tested
    // here; FieldSettingsInRange does that.
    FieldSettings settings;
    for (int i = 0; i < FieldSettings::kCount; ++i) {
        auto value = found->find(FieldSettings::kaszKeys[i]);
        if (value == found->end() || !value->is_number())
            return false;
        settings.Values()[i] = JsonFloat(*value);
        if (!std::isfinite(settings.Values()[i]))
            return false;
    }
    *psettings = settings;
    return true;
}

bool IsSafeFileName(const std::string& name)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden files; the loop below
    // refuses slashes.
    if (name.empty() || name.size() > 200 || name[0] == '.')
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.'))
            return false;
    return true;
}
