// SPDX-License-Identifier: MIT
#include "sys/PercentEncoding.h"

std::string PercentEncoded(const std::string& text)
{
    static const char kaHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Spelled out, not std::isalnum: the locale must not decide what a URL holds.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kaHex[c >> 4];
            out += kaHex[c & 15];
        }
    }
    return out;
}
