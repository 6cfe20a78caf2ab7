// SPDX-License-Identifier: MIT
#include "online/BoardToken.h"

#include "sys/DurableFile.h"
#include "sys/Log.h"
#include "sys/UserDirs.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps one board token in a file of two lines, the board and then the token, in the given folder
// or, when that is empty, the config folder. Saving and loading apply the same token check, and
// loading also wants the right owner, mode and board; any mismatch gives an empty string, the same
// as having no token.
std::string FolderOr(const std::string& folder) { return folder.empty() ? ConfigDir() : folder; }

bool IsTokenText(const std::string& text)
{
    if (text.empty() || text.size() > 256)
        return false;
    for (char c : text) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

} // namespace

std::string BoardTokenPath(const std::string& folder) { return FolderOr(folder) + "/board-token"; }

std::string LoadBoardToken(const std::string& board, const std::string& folder)
{
    const std::string path = BoardTokenPath(folder);
    struct stat info;
    // lstat looks at a symbolic link itself, so a link fails the regular-file test below. Mode
    // 0600 passes the mask; 0640 leaves 040 and is refused.
    if (::lstat(path.c_str(), &info) != 0)
        return std::string();
    // A token others can read is a token others may have; it is not used.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        LogLine("the board token file %s is not the user's alone; not using it", path.c_str());
        return std::string();
    }
    std::string text, why;
    if (ReadCappedFile(path, 1024, &text, &why) != kFileRead)
        return std::string();
    // Two lines: the board, then its token.
    const size_t newline = text.find('\n');
    // The whole first line must equal board, so a token kept for another board is not returned.
    if (newline == std::string::npos || text.compare(0, newline, board) != 0)
        return std::string();
    std::string token = text.substr(newline + 1);
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r'))
        token.pop_back();
    return IsTokenText(token) ? token : std::string();
}

bool SaveBoardToken(const std::string& board, const std::string& token, const std::string& folder)
{
    // A newline in board would move the token off the second line, where LoadBoardToken looks for
    // it.
    if (!IsTokenText(token) || board.empty() || board.find('\n') != std::string::npos)
        return false;
    const std::string dir = FolderOr(folder);
    if (!WriteFileAtomically(dir, BoardTokenPath(folder), board + "\n" + token + "\n", 0600)) {
        LogLine("cannot keep the board token in %s", dir.c_str());
        return false;
    }
    return true;
}
