// SPDX-License-Identifier: MIT
#include "race/FieldCode.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

// Turns a 32-bit race seed into a short typed code and back, and makes the seeds and dates that go
// with it. FieldCodeFromSeed and SeedFromFieldCode mirror each other and share the alphabet, the
// weights and the length, so a change to one of these alters both directions and the codes already
// handed out. The overloads with a density add or read one more character around them. Mix stirs
// clock or date bits into a seed, and the date functions work in plain calendar numbers.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kDataDigits = kFieldCodeLength - 1;

// Odd weights make every single mistyped character change the check; mod 32
// keeps the check within the same alphabet.
int CheckDigit(const int digits[kDataDigits])
{
    // The weights run 1, 3, 5 up to 13. For seed 1 the digits are six zeros and a 1, so the sum is
    // 13 and the check character is D: "0000001D".
    int sum = 0;
    for (int i = 0; i < kDataDigits; ++i)
        sum += digits[i] * (2 * i + 1);
    return sum % 32;
}

int DigitOf(char c)
{
    // Lower case is folded first, so the look-alike tests below need only capitals.
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    if (c == 'I' || c == 'L')
        return 1;
    if (c == 'O')
        return 0;
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c)
            return i;
    // U ends up here as well, since it is neither in the alphabet nor read as another character.
    return -1;
}

uint32_t Mix(uint64_t x)
{
    // splitmix64 finaliser: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    // Bits 16 to 47 of the mixed value become the seed. The arithmetic is fixed, so equal inputs
    // give equal seeds on every machine.
    return uint32_t((x ^ (x >> 31)) >> 16);
}

} // namespace

std::string FieldCodeFromSeed(uint32_t seed)
{
    int digits[kDataDigits];
    uint64_t value = seed;
    // Filled from the last digit, five bits at a time. Seven digits hold 35 bits, so the first one
    // is at most 3: seed 0xFFFFFFFF gives "3ZZZZZZK".
    for (int i = kDataDigits - 1; i >= 0; --i) {
        digits[i] = int(value & 31);
        value >>= 5;
    }
    std::string code;
    for (int i = 0; i < kDataDigits; ++i)
        code += kAlphabet[digits[i]];
    code += kAlphabet[CheckDigit(digits)];
    return code;
}

std::string FieldCodeForDisplay(uint32_t seed)
{
    std::string code = FieldCodeFromSeed(seed);
    return code.substr(0, 4) + "-" + code.substr(4);
}

bool SeedFromFieldCode(const std::string& text, uint32_t* pseed)
{
    int digits[kFieldCodeLength];
    int count = 0;
    for (char c : text) {
        if (c == '-' || c == ' ')
            continue;
        const int digit = DigitOf(c);
        if (digit < 0 || count >= kFieldCodeLength)
            return false;
        digits[count++] = digit;
    }
    // The count is tested first, so CheckDigit does not read digits that were never filled in. It
    // takes the first seven; the eighth is the check itself.
    if (count != kFieldCodeLength || CheckDigit(digits) != digits[kDataDigits])
        return false;
    uint64_t value = 0;
    for (int i = 0; i < kDataDigits; ++i)
        value = (value << 5) | uint64_t(digits[i]);
    // Seven digits can spell more than 32 bits: "40000004" has a matching check character but
    // stands for 2 to the power 32.
    if (value > 0xFFFFFFFFull)
        return false;
    *pseed = uint32_t(value);
    return true;
}

std::string FieldCodeForDisplay(uint32_t seed, FieldDensity density)
{
    switch (density) {
    case FieldDensity::kNormal:
        break;
    case FieldDensity::kHalf:
        return FieldCodeForDisplay(seed) + "-H";
    case FieldDensity::kCustom:
        return FieldCodeForDisplay(seed) + "-X";
    }
    return FieldCodeForDisplay(seed);
}

bool FieldFromCode(const std::string& text, uint32_t* pseed, FieldDensity* pdensity)
{
    // The density is the ninth character that is no hyphen or blank.
    std::string seedPart;
    FieldDensity density = FieldDensity::kNormal;
    // Counts the characters that are neither hyphen nor blank: up to eight go to the seed, the
    // ninth picks the density and a tenth is refused. "0n1f-j9yr-h" gives the seed part
    // "0n1f-j9yr-" and HALF.
    int count = 0;
    for (char c : text) {
        if (c == '-' || c == ' ') {
            seedPart += c;
            continue;
        }
        if (++count <= kFieldCodeLength) {
            seedPart += c;
            continue;
        }
        if (count > kFieldCodeLength + 1)
            return false;
        const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (upper == 'N')
            density = FieldDensity::kNormal;
        else if (upper == 'H')
            density = FieldDensity::kHalf;
        else if (upper == 'X')
            density = FieldDensity::kCustom;
        else
            return false;
    }
    uint32_t seed = 0;
    // Too few characters are caught here. Both outputs are written only after this, so a refused
    // code leaves them alone.
    if (!SeedFromFieldCode(seedPart, &seed))
        return false;
    *pseed = seed;
    *pdensity = density;
    return true;
}

uint32_t NewRaceSeed()
{
    const uint64_t clock = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t entropy = uint64_t(std::time(nullptr));
    // Both making the random device and drawing from it can throw; entropy then keeps the plain
    // time.
    try {
        std::random_device device;
        entropy = (entropy << 32) ^ device();
    } catch (...) {
        // No random source: the clock alone still differs per race.
    }
    return Mix(clock ^ (entropy * 0x100000001B3ull));
}

uint32_t DailySeed(int year, int month, int day)
{
    // Day, month and year sit in separate bits, so two dates never give Mix the same input:
    // 2024-03-05 packs to 0x07E80305 before the constant is mixed in. Another packing would change
    // every day's field.
    return Mix((uint64_t(uint32_t(year)) << 16) ^ (uint64_t(month) << 8) ^ uint64_t(day) ^ 0xDA11F1E1D0000000ull);
}

void UtcDate(int* pyear, int* pmonth, int* pday) { UtcDateOf(int64_t(std::time(nullptr)), pyear, pmonth, pday); }

void UtcDateOf(int64_t now, int* pyear, int* pmonth, int* pday)
{
    // Days since 1970-01-01 to the calendar, in plain arithmetic (the
    // proleptic Gregorian calendar counted in 400-year eras): UTC needs no
    // time zone data.
    const int64_t days = (now >= 0 ? now : now - 86399) / 86400 + 719468;
    // Day 0 becomes 719468, which falls in era 4 at day 135080, year 369 of the era, day 306
    // counted from 1 March. That is shifted month 10, so January 1 of 369 + 1600 + 1 = 1970.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    *pday = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    *pmonth = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    *pyear = int(yearOfEra + era * 400 + (*pmonth <= 2 ? 1 : 0));
}

bool ParseIsoDate(const std::string& text, int* pyear, int* pmonth, int* pday)
{
    // With length and hyphens fixed, the loops below can index the text without further checks.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    int afield[3] = {0, 0, 0};
    const size_t astart[3] = {0, 5, 8}, alength[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i)
        for (size_t k = astart[i]; k < astart[i] + alength[i]; ++k) {
            if (text[k] < '0' || text[k] > '9')
                return false;
            afield[i] = afield[i] * 10 + (text[k] - '0');
        }
    const int year = afield[0], month = afield[1], day = afield[2];
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // 2024 and 2000 are leap years, 1900 is not, so "1900-02-29" is refused.
    const bool fLeap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int adays[12] = {31, fLeap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (day > adays[month - 1])
        return false;
    *pyear = year;
    *pmonth = month;
    *pday = day;
    return true;
}

std::string IsoDateText(int year, int month, int day)
{
    char text[32];
    // The zero padding gives the ten-character form that ParseIsoDate accepts.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

void LocalDate(int* pyear, int* pmonth, int* pday)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // Uses the machine's time zone, so near midnight the date can differ from UtcDate's. The
    // result counts years from 1900 and months from 0.
    localtime_r(&now, &local);
    *pyear = local.tm_year + 1900;
    *pmonth = local.tm_mon + 1;
    *pday = local.tm_mday;
}
