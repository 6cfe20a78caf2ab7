// SPDX-License-Identifier: MIT
#include "race/FieldCode.h"

#include <chrono>
#include <ctime>
#include <random>

namespace {

const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kDataDigits = kFieldCodeLength - 1;

// Odd weights make every single mistyped character change the check; mod 32
// keeps the check within the same alphabet.
int CheckDigit(const int digits[kDataDigits])
{
    int sum = 0;
    for (int i = 0; i < kDataDigits; ++i)
        sum += digits[i] * (2 * i + 1);
    return sum % 32;
}

int DigitOf(char c)
{
    if (c >= 'a' && c <= 'z')
        c = char(c - 'a' + 'A');
    if (c == 'I' || c == 'L')
        return 1;
    if (c == 'O')
        return 0;
    for (int i = 0; i < 32; ++i)
        if (kAlphabet[i] == c)
            return i;
    return -1;
}

uint32_t Mix(uint64_t x)
{
    // splitmix64 finaliser: every input bit reaches every output bit.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((x ^ (x >> 31)) >> 16);
}

} // namespace

std::string FieldCodeFromSeed(uint32_t seed)
{
    int digits[kDataDigits];
    uint64_t value = seed;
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
    if (count != kFieldCodeLength || CheckDigit(digits) != digits[kDataDigits])
        return false;
    uint64_t value = 0;
    for (int i = 0; i < kDataDigits; ++i)
        value = (value << 5) | uint64_t(digits[i]);
    if (value > 0xFFFFFFFFull)
        return false;
    *pseed = uint32_t(value);
    return true;
}

uint32_t NewRaceSeed()
{
    const uint64_t clock = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t entropy = uint64_t(std::time(nullptr));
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
    return Mix((uint64_t(uint32_t(year)) << 16) ^ (uint64_t(month) << 8) ^ uint64_t(day) ^ 0xDA11F1E1D0000000ull);
}

void LocalDate(int* pyear, int* pmonth, int* pday)
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    *pyear = local.tm_year + 1900;
    *pmonth = local.tm_mon + 1;
    *pday = local.tm_mday;
}
