// SPDX-License-Identifier: MIT
#include "sys/Utf8.h"

// Converts code points to and from UTF-8 and into UTF-16 units by bit arithmetic, with no state
// kept between calls. AppendUtf8 and DecodeUtf8 mirror each other: the lead byte gives the length
// and the top bits, and each byte after it carries six more.
void AppendUtf8(std::string& out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC becomes E2 82 AC: the top four bits are 2, the middle six 0x02 and the last six
        // 0x2C.
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

int DecodeUtf8(const unsigned char* s, unsigned* codePoint)
{
    const unsigned char lead = s[0];
    int length;
    unsigned code, shortest;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        // The smallest code that needs this length: C0 80 decodes to 0, which is below 0x80, and
        // is refused.
        shortest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        shortest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        shortest = 0x10000;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        // A terminating NUL fails this test too, so a sequence cut short by the end of the text is
        // not read past it.
        if ((s[k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[k] & 0x3F);
    }
    // An overlong form could smuggle a character past a check on its bytes.
    if (code < shortest)
        return 0;
    *codePoint = code;
    return length;
}

int CountUtf8Characters(const std::string& utf8)
{
    int count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80)
            count++;
    return count;
}

int ToUtf16Units(unsigned codePoint, unsigned short units[2])
{
    if (codePoint <= 0xFFFF) {
        units[0] = static_cast<unsigned short>(codePoint);
        return 1;
    }
    // U+1F600 leaves offset 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten 0x200 give
    // 0xDE00.
    const unsigned offset = codePoint - 0x10000;
    units[0] = static_cast<unsigned short>(0xD800 + (offset >> 10));
    units[1] = static_cast<unsigned short>(0xDC00 + (offset & 0x3FF));
    return 2;
}
