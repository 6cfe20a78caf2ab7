// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Small files that must survive crashes, full disks and a second running
// copy of the game: records and replays.

// Creates the folder and its missing parents; false with errno set.
bool MakeFolders(const std::string& folder);

enum class ReadResult { kOk, kMissing, kTooBig, kError };
// Reads at most maxBytes; a longer file is not read at all (kTooBig).
ReadResult ReadFileCapped(const std::string& path, size_t maxBytes, std::string* ptext);

// Replaces path (in folder) in one step: a temporary file, fsync, rename,
// fsync of the folder. On failure (full disk, no permission) the old file
// stays as it was, no temporary file is left, and errno tells why.
bool ReplaceFileDurably(const std::string& folder, const std::string& path, const std::string& text);

// Moves a file that cannot be used out of the way to path + suffix; true
// when it was moved.
bool MoveFileAside(const std::string& path, const char* suffix);

// An exclusive advisory lock on a lock file, held while the object lives, so
// that two running copies take turns at a read-modify-write. Not holding it
// (the folder cannot be written) is not fatal: IsHeld says so.
class FileLock {
public:
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd;
};
