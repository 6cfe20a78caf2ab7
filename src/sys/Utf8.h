// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The one UTF-8 codec of the game. Key characters are 16-bit codes, so a
// surrogate code is written as its own three bytes and reads back unchanged.

// Appends the code point (at most 0x10FFFF) as UTF-8.
void AppendUtf8(std::string& out, unsigned codePoint);

// Decodes the sequence starting at s, which must be NUL-terminated; returns
// its length in bytes and sets *codePoint, or returns 0 when the bytes there
// are not a shortest-form sequence (a NUL also ends the sequence).
int DecodeUtf8(const unsigned char* s, unsigned* codePoint);

// The number of characters: the bytes that do not continue a sequence.
int CountUtf8Characters(const std::string& utf8);

// The 16-bit units of a code point: one, or a surrogate pair beyond 0xFFFF.
// Returns how many units were written to units[0..1].
int ToUtf16Units(unsigned codePoint, unsigned short units[2]);
