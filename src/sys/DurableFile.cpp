// SPDX-License-Identifier: MIT
#include "sys/DurableFile.h"

#include "sys/Host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char kTempSuffix[] = ".tmp-";
const size_t kTempRandomChars = 6; // as mkstemp makes them
// Short, because a copy that writes again and again leaves the lock free
// only briefly between its writes.
constexpr std::chrono::milliseconds kLockPollInterval(1);
// The wait for a lock whose holder looked stuck last time: long enough for
// a busy copy's write, short enough that every change is not a stall.
constexpr std::chrono::milliseconds kStuckLockWait(100);

void (*g_pBeforeSyncHook)(const std::string&) = nullptr;

// Locks that timed out and have not been had since: their holder looks
// stuck, so later attempts wait only briefly instead of stalling every change.
std::mutex g_stuckMutex;
std::set<std::string> g_stuckLocks;

FileStamp StampOfInfo(const struct stat& info)
{
    FileStamp stamp;
    stamp.fExists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.mtimeNs = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    return stamp;
}

void Say(std::string* pwhy, const char* why)
{
    if (pwhy)
        *pwhy = why;
}

// Closes fd keeping the errno of the step that failed.
void CloseKeepingErrno(int fd)
{
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
}

// Opens path for reading without waiting on a FIFO or device, and checks it
// is a regular file within the cap. -1 with *pstatus otherwise.
int OpenChecked(const std::string& path, size_t maxBytes, FileLinks links, FileReadStatus* pstatus, std::string* pwhy,
                struct stat* pinfo)
{
    const int noFollow = links == FileLinks::kRefuse ? O_NOFOLLOW : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | noFollow | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            *pstatus = kFileMissing;
        } else if (errno == ELOOP && links == FileLinks::kRefuse) {
            Say(pwhy, "a symbolic link");
            *pstatus = kFileRefused;
        } else if (errno == ENXIO) { // a socket
            Say(pwhy, "not a regular file");
            *pstatus = kFileRefused;
        } else {
            Say(pwhy, std::strerror(errno));
            *pstatus = kFileUnreadable;
        }
        return -1;
    }
    if (::fstat(fd, pinfo) != 0) {
        Say(pwhy, std::strerror(errno));
        CloseKeepingErrno(fd);
        *pstatus = kFileUnreadable;
        return -1;
    }
    if (!S_ISREG(pinfo->st_mode)) {
        Say(pwhy, "not a regular file");
        ::close(fd);
        *pstatus = kFileRefused;
        return -1;
    }
    if (pinfo->st_size < 0 || static_cast<unsigned long long>(pinfo->st_size) > maxBytes) {
        Say(pwhy, "too large");
        ::close(fd);
        *pstatus = kFileTooLarge;
        return -1;
    }
    *pstatus = kFileRead;
    return fd;
}

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += wrote;
        left -= size_t(wrote);
    }
    return true;
}

bool IsTempNameOf(const std::string& name, const std::string& nameEnding)
{
    const size_t suffixLength = sizeof kTempSuffix - 1 + kTempRandomChars;
    if (name.size() < nameEnding.size() + suffixLength)
        return false;
    const size_t at = name.size() - suffixLength;
    return name.compare(at, sizeof kTempSuffix - 1, kTempSuffix) == 0 &&
           name.compare(at - nameEnding.size(), nameEnding.size(), nameEnding) == 0;
}

void SyncFolder(const std::string& folder)
{
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

bool FileStamp::operator==(const FileStamp& other) const
{
    return fExists == other.fExists && device == other.device && inode == other.inode && size == other.size &&
           mtimeNs == other.mtimeNs;
}

FileStamp StampOf(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return FileStamp();
    return StampOfInfo(info);
}

FileReadStatus ReadCappedFile(const std::string& path, size_t maxBytes, std::string* ptext, std::string* pwhy,
                              FileStamp* pstamp, FileLinks links)
{
    if (pstamp)
        *pstamp = links == FileLinks::kRefuse ? StampOf(path) : FileStamp();
    FileReadStatus status;
    struct stat info;
    const int fd = OpenChecked(path, maxBytes, links, &status, pwhy, &info);
    if (fd >= 0 && pstamp)
        *pstamp = StampOfInfo(info);
    if (fd < 0)
        return status;
    // Read up to one byte past the cap, so a file that grew since fstat is
    // caught without ever holding more than the cap.
    std::string text;
    size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes)
                break;
            text.resize(std::min(maxBytes + 1, std::max(size_t(info.st_size) + 1, text.size() * 2)));
        }
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Say(pwhy, std::strerror(errno));
            CloseKeepingErrno(fd);
            return kFileUnreadable;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        Say(pwhy, "too large");
        return kFileTooLarge;
    }
    text.resize(got);
    *ptext = std::move(text);
    return kFileRead;
}

std::FILE* OpenCappedFile(const std::string& path, size_t maxBytes, FileReadStatus* pstatus, std::string* pwhy)
{
    struct stat info;
    const int fd = OpenChecked(path, maxBytes, FileLinks::kFollow, pstatus, pwhy, &info);
    if (fd < 0)
        return nullptr;
    // Regular after all: reads may block as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        Say(pwhy, std::strerror(errno));
        ::close(fd);
        *pstatus = kFileUnreadable;
    }
    return file;
}

bool MakeFolders(const std::string& folder)
{
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
        if (slash != folder.size() && folder[slash] != '/')
            continue;
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

void SetBeforeSyncHook(void (*hook)(const std::string& tempPath)) { g_pBeforeSyncHook = hook; }

bool WriteFileAtomically(const std::string& folder, const std::string& path, const std::string& text)
{
    if (!MakeFolders(folder))
        return false;
    std::string temp = path + kTempSuffix + std::string(kTempRandomChars, 'X');
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // Held until the file is renamed or removed; stale-file removal leaves
    // a locked temporary file alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, text);
    if (ok && g_pBeforeSyncHook)
        g_pBeforeSyncHook(temp);
    ok = ok && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd);
    if (!ok) {
        errno = savedErrno;
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    SyncFolder(folder);
    return true;
}

void RemoveStaleTempFiles(const std::string& folder, const std::string& nameEnding)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> temps;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (IsTempNameOf(name, nameEnding))
            temps.push_back((folder + "/").append(name));
    }
    ::closedir(dir);
    const uid_t self = ::getuid();
    for (const std::string& temp : temps) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat info;
        // A writer that is alive (running or stopped) holds the lock.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == self &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Only when the name still is the file we locked.
            const FileStamp now = StampOf(temp);
            if (now.fExists && now.device == info.st_dev && now.inode == info.st_ino)
                ::unlink(temp.c_str());
        }
        ::close(fd);
    }
}

FileLock::FileLock(const std::string& path, LockWait wait)
    : m_fd(-1),
      m_fTimedOut(false)
{
    const int savedErrno = errno;
    const std::string lockPath = path + ".lock";
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666 & ~mask);
    struct stat info;
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        errno = savedErrno;
        return;
    }
    if (fd < 0) {
        errno = savedErrno;
        return;
    }
    bool fStuckBefore;
    {
        std::lock_guard<std::mutex> guard(g_stuckMutex);
        fStuckBefore = g_stuckLocks.count(lockPath) != 0;
    }
    const bool fBrief = fStuckBefore && wait == LockWait::kUsual;
    const auto deadline = std::chrono::steady_clock::now() + (fBrief ? kStuckLockWait : kFileLockWaitBound);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            break;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd); // no locking here: go on unlocked
            break;
        }
        if (QuitSignalReceived() != 0 || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            m_fTimedOut = true;
            break;
        }
        std::this_thread::sleep_for(kLockPollInterval);
    }
    {
        std::lock_guard<std::mutex> guard(g_stuckMutex);
        if (m_fTimedOut)
            g_stuckLocks.insert(lockPath);
        else
            g_stuckLocks.erase(lockPath);
    }
    // Callers report the errors of their own steps, not of the lock.
    errno = savedErrno;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
