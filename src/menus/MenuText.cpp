// SPDX-License-Identifier: MIT
#include "menus/MenuText.h"

#include "sys/KeyCodes.h"
#include "sys/Localization.h"
#include "sys/Utf8.h"

std::string MenuString(const char* szEnglish)
{
    const char* sz = LocalizedString(szEnglish);
    return sz ? sz : szEnglish;
}

std::string MenuString(const ContextWord& word)
{
    const char* sz = LocalizedStringInContext(word.szContext, word.szEnglish);
    return sz ? sz : "";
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
            if (int(out.size()) + len > kcchMenuItemMax)
                break;
            out.append(reinterpret_cast<const char*>(s), size_t(len));
        }
        s += len;
    }
    return out;
}
