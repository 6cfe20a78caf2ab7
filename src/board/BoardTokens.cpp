// SPDX-License-Identifier: MIT
#include "board/BoardTokens.h"

#include <sodium.h>

namespace {

// Draws 32 random bytes and gives them out as 64 hex digits, or turns such text back into bytes
// and hashes them for storage and comparison. Because the decoded bytes are hashed, not the text,
// upper-case and lower-case hex of one token give the same hash. Making and hashing both start
// libsodium first.
constexpr size_t kTokenBytes = 32;

bool SodiumReady()
{
    static const bool s_fReady = sodium_init() >= 0;
    return s_fReady;
}

} // namespace

bool NewBoardToken(std::string* ptoken)
{
    if (!SodiumReady())
        return false;
    unsigned char abytes[kTokenBytes];
    randombytes_buf(abytes, sizeof abytes);
    char ahex[2 * kTokenBytes + 1];
    sodium_bin2hex(ahex, sizeof ahex, abytes, sizeof abytes);
    sodium_memzero(abytes, sizeof abytes);
    ptoken->assign(ahex, 2 * kTokenBytes);
    return true;
}

std::string BoardTokenHash(const std::string& token)
{
    if (!SodiumReady() || token.size() != 2 * kTokenBytes)
        return "";
    unsigned char abytes[kTokenBytes];
    size_t cBytes = 0;
    if (sodium_hex2bin(abytes, sizeof abytes, token.data(), token.size(), nullptr, &cBytes, nullptr) != 0 ||
        cBytes != kTokenBytes)
        return "";
    // The token is all entropy, so one keyed-free BLAKE2b pass is enough:
    // nothing about it can be guessed faster than the token itself.
    unsigned char ahash[kBoardTokenHashBytes];
    crypto_generichash(ahash, sizeof ahash, abytes, sizeof abytes, nullptr, 0);
    sodium_memzero(abytes, sizeof abytes);
    return std::string(reinterpret_cast<const char*>(ahash), sizeof ahash);
}

bool BoardTokenHashesEqual(const std::string& a, const std::string& b)
{
    // The sizes are checked first because sodium_memcmp reads 32 bytes from both sides. The "" of
    // a refused token thus equals nothing, not even another "".
    return a.size() == kBoardTokenHashBytes && b.size() == kBoardTokenHashBytes &&
           sodium_memcmp(a.data(), b.data(), kBoardTokenHashBytes) == 0;
}
