// SPDX-License-Identifier: MIT
#include "menus/MenuText.h"

#include "platform/KeyCodes.h"
#include "platform/Localization.h"

std::string MenuString(const char* szEnglish)
{
    const char* sz = LocalizedString(szEnglish);
    return sz ? sz : szEnglish;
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

static void AppendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string UniCharToUtf8(unsigned short ch)
{
    std::string out;
    if (IsShowable(ch))
        AppendUtf8(out, ch);
    return out;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when the
// bytes there are not a valid (shortest-form) sequence.
static int DecodeUtf8(const unsigned char* s, unsigned* pcp)
{
    unsigned char b = s[0];
    int len;
    unsigned cp, min;
    if (b < 0x80) {
        *pcp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        len = 2;
        cp = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        cp = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    for (int k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    if (cp < min)
        return 0;
    *pcp = cp;
    return len;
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
