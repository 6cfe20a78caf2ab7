// SPDX-License-Identifier: MIT
#include "sys/PlayerName.h"

#include "sys/KeyCodes.h"
#include "sys/Utf8.h"

#include <cstring>

// Filters player names one code point at a time. PlayerNameTakes judges a character by what
// already stands before it, PlayerNameWithin runs a whole text through that test, and IsPlayerName
// accepts a text only if the filter leaves it unchanged.
bool IsTypable(unsigned codePoint)
{
    return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0) &&
           !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && codePoint <= 0x10FFFF &&
           !KeyCode::IsFunctionKeyCode(codePoint);
}

namespace {

bool IsAsciiLetterOrDigit(unsigned c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool PlayerNameTakes(const std::string& sofar, unsigned codePoint)
{
    if (!IsTypable(codePoint) || CountUtf8Characters(sofar) >= kPlayerNameMaxChars)
        return false;
    // Refuses a leading space and a second one in a row. A trailing space has to pass, since the
    // next word may still be typed.
    if (codePoint == ' ')
        return !sofar.empty() && sofar.back() != ' ';
    if (codePoint < 0x80)
        return IsAsciiLetterOrDigit(codePoint) || codePoint == '.' || codePoint == '_' || codePoint == '-';
    // A no-break or other wide space is no letter.
    return codePoint != 0xA0 && codePoint != 0x3000 && !(codePoint >= 0x2000 && codePoint <= 0x200F);
}

// Feeds the name built so far back into PlayerNameTakes: " Al  Bo! " loses its first space, the
// second of the two in the middle and the "!", then the last space below, and gives "Al Bo".
std::string PlayerNameWithin(const std::string& text)
{
    std::string name;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
    // Nothing is taken past the longest name, so a long text ends early.
    while (*p != 0 && CountUtf8Characters(name) < kPlayerNameMaxChars) {
        unsigned codePoint = 0;
        const int cb = DecodeUtf8(p, &codePoint);
        if (cb <= 0) {
            ++p; // a stray byte: no character at all
            continue;
        }
        p += cb;
        if (PlayerNameTakes(name, codePoint))
            AppendUtf8(name, codePoint);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

bool IsPlayerName(const std::string& text)
{
    return !text.empty() && text.size() == std::strlen(text.c_str()) && PlayerNameWithin(text) == text;
}
