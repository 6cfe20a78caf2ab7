// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A player's token: 256 random bits, shown once as 64 hex digits. The board
// keeps only its hash.
constexpr size_t kBoardTokenHashBytes = 32;

// False when the system's random source fails (libsodium could not start).
bool NewBoardToken(std::string* ptoken);
// The stored form of a token (raw bytes); "" for text that is no token.
std::string BoardTokenHash(const std::string& token);
// Whether two stored hashes are the same, in time that does not depend on where they differ.
bool BoardTokenHashesEqual(const std::string& a, const std::string& b);
