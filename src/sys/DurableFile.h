// SPDX-License-Identifier: MIT
#pragma once

// The game's own files on disk (settings, records, replays): reading them
// without trusting what sits at their names, replacing them in one durable
// step, and the advisory locks that let several copies of the game share
// them. No lock is ever waited on for long, so a stopped or hung copy can
// never freeze another one.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <sys/types.h>

// What identifies one version of a file on disk (the name itself, not what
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

enum FileReadStatus {
    kFileRead,
    kFileMissing,
    kFileUnreadable, // errno is set
    kFileRefused,    // not a regular file (or a link where none is followed): *pwhy says which
    kFileTooLarge,   // a regular file longer than the cap
};

enum class FileLinks { kRefuse, kFollow };

// Reads the file at path into *ptext: only a regular file, opened without
// waiting (a FIFO must not block us), and at most maxBytes long; a file that
// grows past the cap while being read is refused too. Our own files are
// never read through a symbolic link. *pstamp (when given) is the version read.
FileReadStatus ReadCappedFile(const std::string& path, size_t maxBytes, std::string* ptext, std::string* pwhy,
                              FileStamp* pstamp = nullptr, FileLinks links = FileLinks::kRefuse);

// Opens a regular file of at most maxBytes for streaming, as ReadCappedFile
// checks it (links followed). Null, with *pstatus and *pwhy, otherwise.
std::FILE* OpenCappedFile(const std::string& path, size_t maxBytes, FileReadStatus* pstatus, std::string* pwhy);

// Writes all cBytes to fd, again after EINTR; false on any other failure
// or a write that takes nothing.
bool WriteAll(int fd, const void* pbytes, size_t cBytes);

// Creates the folder and its missing parents.
bool MakeFolders(const std::string& folder);

// Replaces path (in folder, which is created) with text in one step:
// temporary file path.tmp-XXXXXX, fsync, rename, folder fsync, so a crash or
// a full disk never leaves a half-written file under the name. The temporary
// file is locked while it exists, which tells stale-file removal that it is
// still being written. mode, when not -1, is the new file's permissions (the
// replaced file's, kept); else the usual ones under the umask. False with
// errno set, and no temporary file left.
bool WriteFileAtomically(const std::string& folder, const std::string& path, const std::string& text, int mode = -1);

// As WriteFileAtomically, under the first of paths that no file has yet
// (tried in order), never replacing one: each name is taken in one step that
// fails when it is taken. The path used, or "" with errno set (EEXIST when
// every name was taken).
std::string WriteNewFileAtomically(const std::string& folder, const std::vector<std::string>& paths,
                                   const std::string& text);

// A file's bytes made as they are written: content hands each piece to put
// (which says false when the piece could not be written) and returns false
// to give the file up.
using FilePiecePut = std::function<bool(const void* pbytes, size_t cBytes)>;
using FileContent = std::function<bool(const FilePiecePut& put)>;

// As above, the bytes streamed from content so that a large file is never
// whole in memory. Given up by content, the answer is "" with errno EINVAL.
std::string WriteNewFileAtomically(const std::string& folder, const std::vector<std::string>& paths,
                                   const FileContent& content);

// The folder part of a path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

// The regular file that a symbolic link at path leads to (every link on the
// way followed), as a path without links, so that it can be replaced in one
// step beside itself while the link stays; with fOwnedOnly only a file of
// this user. "" when path is no link or leads to anything else.
std::string RegularFileBehindLink(const std::string& path, bool fOwnedOnly);

// Writes text where a user named a command's output: "-", /dev/stdout,
// /dev/stderr and /dev/fd/N are the open streams; a device, FIFO or other
// special file is written into as a stream, never replaced; a regular file
// (or one a symbolic link leads to, the link staying) is replaced in one step
// with its permissions kept. A folder, or a link to one or to nothing, is
// refused. False with *pwhy.
bool WriteCommandOutput(const std::string& path, const std::string& text, std::string* pwhy);

// For tests: called with the temporary file's path just before its fsync.
void SetBeforeSyncHook(void (*hook)(const std::string& tempPath));

// Removes the temporary files that writes killed midway left in folder:
// names <something><nameEnding>.tmp-XXXXXX, owned by us, regular, and not
// locked by a writer. Never waits.
void RemoveStaleTempFiles(const std::string& folder, const std::string& nameEnding);

// Removes the lock files <something><nameEnding>.lock in folder that no
// copy holds (earlier releases left one per file), never waiting.
void RemoveStaleLockFiles(const std::string& folder, const std::string& nameEnding);

// How long one lock is waited for before the caller carries on without it.
constexpr std::chrono::milliseconds kFileLockWaitBound(1000);

// An exclusive advisory lock on path.lock, held for the object's life; the
// holder removes the file before it lets go, so none is left behind, and a
// lock taken on a file no longer under that name is dropped and taken again
// on the file that is (removing a lock file someone else may still wait on
// is safe only so). The
// wait is bounded: after kFileLockWaitBound (at once after SIGINT or SIGTERM) the
// object is not held and TimedOut() says so; a caller then keeps its change
// for later. While a lock's last wait timed out, the next ones are brief,
// unless the caller asks for the full wait: its last chance to save, at exit.
// When the lock file cannot be used at all (an odd folder or file system) the
// object is not held either, and callers go on unlocked.
enum class LockWait { kUsual, kFull };
class FileLock {
public:
    explicit FileLock(const std::string& path, LockWait wait = LockWait::kUsual);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool IsHeld() const { return m_fd >= 0; }
    bool TimedOut() const { return m_fTimedOut; }

private:
    int m_fd;
    bool m_fTimedOut;
    std::string m_lockPath;
};
