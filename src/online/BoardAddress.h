// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Where the board is: https anywhere, plain http only to this machine or a
// private network (a test board), since a token sent in the clear over the
// internet is a token given away.
struct BoardAddress {
    std::string scheme; // "https" or "http"
    std::string host;   // a name, an IPv4 literal or an IPv6 literal without brackets
    int port = 0;
    std::string pathPrefix; // "" or "/some/prefix" when a proxy serves the board below a path
    bool IsPlain() const { return scheme == "http"; }
    // "scheme://host:port", as the HTTP library takes it.
    std::string Origin() const;
    // The board as one text whatever way its address was written (the
    // host in lower case, the port given): what a token is kept for.
    std::string Identity() const;
};

// False, with a short reason, for text that cannot be a board's address:
// empty, another scheme, a user name or query in it, or plain http to a
// public host. A missing scheme reads as https.
bool ParseBoardAddress(const std::string& text, BoardAddress* paddress, std::string* pwhy);

// Whether the host is "localhost", a loopback address or a private one
// (10/8, 172.16/12, 192.168/16, 169.254/16, fc00::/7, fe80::/10).
bool IsLoopbackOrPrivateHost(const std::string& host);
