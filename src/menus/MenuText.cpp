// SPDX-License-Identifier: MIT
#include "menus/MenuText.h"

#include "sys/KeyCodes.h"
#include "sys/Localization.h"
#include "sys/Utf8.h"
#include "race/RaceTime.h"

#include <cstdio>

// Turns English texts, numbers and times into what a menu item can show. Lookups go through the
// localisation catalogue, and this one falls back to the English text when the catalogue gives
// null. Typed characters and finished item texts pass the same filter for showable code points, so
// both entry paths agree on what is left out.
std::string MenuString(const char* szEnglish)
{
    const char* sz = LocalizedString(szEnglish);
    return sz ? sz : szEnglish;
}

std::string MenuString(const ContextWord& word)
{
    const char* sz = LocalizedStringInContext(word.szContext, word.szEnglish);
    // A null must not reach the std::string constructor, so it becomes an empty text.
    return sz ? sz : "";
}

std::string MenuPlural(const char* szEnglish, const char* szEnglishPlural, long count)
{
    return LocalizedPlural(szEnglish, szEnglishPlural, count);
}

std::string LocalDecimal(double value, int cDecimals)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.*f", cDecimals, value);
    std::string text = sz;
    // TRANSLATORS: the decimal separator of your language's numbers.
    const std::string separator = MenuString(NC_("decimal separator", "."));
    // Only the first point is replaced: 0.5 with two decimals is printed as "0.50" and becomes
    // "0,50" where the separator is a comma.
    const size_t iPoint = text.find('.');
    if (iPoint != std::string::npos)
        text.replace(iPoint, 1, separator);
    return text;
}

std::string MenuRaceTime(int64_t ms) { return WithLocalDecimalSeparator(FormatRaceTime(ms)); }

std::string MenuRaceDelta(int64_t ms, int64_t referenceMs)
{
    return WithLocalDecimalSeparator(FormatRaceDelta(ms, referenceMs));
}

std::string Formatted(const std::string& format, const std::string& a, const std::string& b)
{
    // Longer results are cut to kcchMenuItemMax bytes. The format may hold at most two %s; with
    // only one, printf ignores the extra argument.
    char sz[kcchMenuItemMax + 1];
    std::snprintf(sz, sizeof sz, format.c_str(), a.c_str(), b.c_str());
    return sz;
}

static bool IsShowable(unsigned cp)
{
    if (cp == 0)
        return false;
    if (KeyCode::IsFunctionKeyCode(cp))
        return false;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return cp <= 0x10FFFF;
}

std::string UniCharToUtf8(unsigned short ch)
{
    std::string out;
    if (IsShowable(ch))
        AppendUtf8(out, ch);
    return out;
}

void DropLastCharacter(std::string& utf8)
{
    // Continuation bytes have the form 10xxxxxx. For "é" (C3 A9) the loop drops A9 and the pop
    // after it drops the lead byte C3.
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80)
        utf8.pop_back();
    if (!utf8.empty())
        utf8.pop_back();
}

std::string MenuItemText(const char* szText)
{
    std::string out;
    if (!szText)
        return out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(szText);
    while (*s) {
        unsigned cp = 0;
        int len = DecodeUtf8(s, &cp);
        if (len == 0) {
            ++s; // a stray byte: skip it rather than show garbage
            continue;
        }
        if (IsShowable(cp)) {
            // Tested before appending, so a character is never split: at 253 bytes a two-byte one
            // would make 255, and the text ends there.
            if (int(out.size()) + len > kcchMenuItemMax)
                break;
            out.append(reinterpret_cast<const char*>(s), size_t(len));
        }
        // Characters that can't be shown are stepped over whole as well.
        s += len;
    }
    return out;
}
