// SPDX-License-Identifier: MIT
#pragma once

// The settings file on disk: reading it without trusting what sits at its
// name, replacing it in one step, salvage copies of refused files, and the
// advisory lock that lets several copies of the game share it.

#include <string>
#include <sys/types.h>

// What identifies one version of the file on disk (the name itself, not what
// a symbolic link points to).
struct FileStamp {
    bool fExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const FileStamp& other) const;
};

FileStamp StampOf(const std::string& path);

enum SettingsFileStatus {
    kSettingsFileRead,
    kSettingsFileMissing,
    kSettingsFileUnreadable, // errno is set
    kSettingsFileRefused,    // not a regular file or too large: *pwhy says which
};

// Reads the file at path into *ptext: only a regular file reached without
// following a symbolic link, opened without waiting (a FIFO must not block
// us), and at most maxBytes long. *pstamp is the version read.
SettingsFileStatus ReadSettingsFile(const std::string& path, size_t maxBytes, std::string* ptext, std::string* pwhy,
                                    FileStamp* pstamp);

// How many salvage copies of refused files are kept: path.corrupt is the
// newest, then path.corrupt.1 and on; the oldest is dropped.
constexpr int kSettingsSalvageCopies = 5;
std::string SalvageCopyName(const std::string& path, int age);
// Moves the file at path to the newest salvage name, shifting the older
// copies along. False with errno set when path itself could not be moved.
bool MoveToSalvage(const std::string& path);

// Removes temporary files of our own writes (path.tmp-XXXXXX) that a copy of
// the game killed mid-write left behind. Takes the lock while it does, so a
// write in progress in another copy keeps its file.
void RemoveStaleTempFiles(const std::string& path);

// Replaces path with text in one step (temporary file, fsync, rename, folder
// fsync) so a crash or a full disk never leaves a half-written file. Creates
// the folder. False with errno set, and no temporary file left.
bool ReplaceSettingsFile(const std::string& folder, const std::string& path, const std::string& text);

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& folder);

// An exclusive advisory lock on path.lock, held for the object's life. Every
// copy of the game holds it from reading the file to replacing it, so two
// writers never drop each other's keys. When the lock file cannot be used
// (an odd folder or file system) the store goes on unlocked.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const std::string& path);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd;
};
