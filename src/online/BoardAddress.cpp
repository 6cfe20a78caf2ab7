// SPDX-License-Identifier: MIT
#include "online/BoardAddress.h"

#include "sys/Localization.h"

#include <arpa/inet.h>
#include <cctype>
#include <cstdint>
#include <cstring>

// Turns typed text into a BoardAddress and a BoardAddress back into text. ParseBoardAddress trims
// the text, then splits and checks scheme, host, port and path, stopping at the first problem; the
// plain http rule comes last, since IsLoopbackOrPrivateHost needs the finished host. *paddress is
// written on success alone and *pwhy on failure alone. Origin and Identity rely on the form the
// parser leaves: an IPv6 host without brackets, a port filled in and no trailing slash on the
// path.
std::string BoardAddress::Origin() const
{
    // A colon can only mean an IPv6 literal here, because the parser refuses one in a name; the
    // brackets keep its colons apart from the port's.
    const bool fV6 = host.find(':') != std::string::npos;
    return scheme + "://" + (fV6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string BoardAddress::Identity() const
{
    BoardAddress lower = *this;
    // The path prefix keeps its case, as paths may differ by case alone: host "Board", port 443
    // and prefix "/x" end in "board:443/x".
    for (char& c : lower.host)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.Origin() + pathPrefix;
}

// Judges the text alone and looks up no name, so a name other than localhost is public even if it
// resolves to a private address.
bool IsLoopbackOrPrivateHost(const std::string& host)
{
    std::string lower;
    for (char c : host)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "localhost" || lower == "localhost.")
        return true;
    in_addr v4 = {};
    if (inet_pton(AF_INET, lower.c_str(), &v4) == 1) {
        // Host byte order puts the first octet in the top byte, which the shifts below count on.
        const uint32_t a = ntohl(v4.s_addr);
        // The 20-bit test takes 172.16 to 172.31: 172.20 has 20 >> 4 == 1 and matches, 172.32
        // gives 2 and does not.
        return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) ||
               (a >> 16) == ((192u << 8) | 168u) || (a >> 16) == ((169u << 8) | 254u);
    }
    in6_addr v6 = {};
    if (inet_pton(AF_INET6, lower.c_str(), &v6) == 1) {
        static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        if (std::memcmp(v6.s6_addr, kLoopback, 16) == 0)
            return true;
        // The first mask takes fc and fd, the second fe80 to febf.
        return (v6.s6_addr[0] & 0xfe) == 0xfc || (v6.s6_addr[0] == 0xfe && (v6.s6_addr[1] & 0xc0) == 0x80);
    }
    return false;
}

namespace {

bool IsHostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; }

// A percent sign is refused, so dots cannot come in encoded past the ".." check.
bool IsPathCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("/._~-", c) != nullptr;
}

} // namespace

bool ParseBoardAddress(const std::string& text, BoardAddress* paddress, std::string* pwhy)
{
    std::string rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.pop_back();
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.erase(0, 1);
    if (rest.empty()) {
        *pwhy = LocalizedString("no address");
        return false;
    }
    BoardAddress address;
    const size_t schemeEnd = rest.find("://");
    if (schemeEnd == std::string::npos) {
        address.scheme = "https";
    } else {
        for (size_t i = 0; i < schemeEnd; ++i)
            address.scheme += char(std::tolower(static_cast<unsigned char>(rest[i])));
        rest.erase(0, schemeEnd + 3);
    }
    if (address.scheme != "https" && address.scheme != "http") {
        *pwhy = LocalizedString("the address must start with https://");
        return false;
    }
    const size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    if (authority.find('@') != std::string::npos || path.find_first_of("?#") != std::string::npos ||
        rest.find_first_of("?#") != std::string::npos) {
        *pwhy = LocalizedString("the address has a user name or query in it");
        return false;
    }
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) {
            *pwhy = LocalizedString("the address is not complete");
            return false;
        }
        // For "[::1]:8080" close is 4, the host "::1" and the rest ":8080".
        address.host = authority.substr(1, close - 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') {
            *pwhy = LocalizedString("the address is not complete");
            return false;
        }
        portText = after.empty() ? "" : after.substr(1);
        in6_addr v6 = {};
        if (inet_pton(AF_INET6, address.host.c_str(), &v6) != 1) {
            *pwhy = LocalizedString("that is not an address");
            return false;
        }
    } else {
        const size_t colon = authority.find(':');
        address.host = authority.substr(0, colon);
        portText = colon == std::string::npos ? "" : authority.substr(colon + 1);
        // An IPv6 literal without brackets ends up here or at the port check: "::1" is cut at its
        // first colon and leaves no host.
        if (address.host.empty() || address.host.size() > 253) {
            *pwhy = LocalizedString("the address has no host");
            return false;
        }
        for (char c : address.host) {
            if (!IsHostCharacter(c)) {
                *pwhy = LocalizedString("that is not an address");
                return false;
            }
        }
    }
    // A bare colon after the host also means the scheme's default port.
    if (portText.empty()) {
        address.port = address.scheme == "https" ? 443 : 80;
    } else {
        // At most five digits keeps std::stoi from throwing; 99999 gets through to the range
        // check.
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos) {
            *pwhy = LocalizedString("that is not a port");
            return false;
        }
        address.port = std::stoi(portText);
        if (address.port < 1 || address.port > 65535) {
            *pwhy = LocalizedString("that is not a port");
            return false;
        }
    }
    // "/x//" becomes "/x" and "/" becomes "", so that a request path can be appended with its own
    // slash.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    for (char c : path) {
        if (!IsPathCharacter(c)) {
            *pwhy = LocalizedString("that is not an address");
            return false;
        }
    }
    if (path.find("..") != std::string::npos) {
        *pwhy = LocalizedString("that is not an address");
        return false;
    }
    address.pathPrefix = path;
    if (address.IsPlain() && !IsLoopbackOrPrivateHost(address.host)) {
        *pwhy = LocalizedString("plain http only to this computer or a private network; use https://");
        return false;
    }
    *paddress = address;
    return true;
}
