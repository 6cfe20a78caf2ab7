// SPDX-License-Identifier: MIT
#include "sys/DurableFile.h"

#include "sys/Host.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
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

} // namespace

bool WriteAll(int fd, const void* pbytes, size_t cBytes)
{
    const char* data = static_cast<const char*>(pbytes);
    size_t left = cBytes;
    while (left > 0) {
        ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would only be tried forever.
        if (wrote <= 0)
            return false;
        data += wrote;
        left -= size_t(wrote);
    }
    return true;
}

namespace {

using ::WriteAll; // the overload below must not hide it

bool WriteAll(int fd, const std::string& text) { return WriteAll(fd, text.data(), text.size()); }

// Gathers a stream's small pieces into writes of a useful size.
class PieceWriter {
public:
    explicit PieceWriter(int fd)
        : m_fd(fd)
    {}

    bool Put(const void* pbytes, size_t cBytes)
    {
        if (m_fFailed)
            return false;
        if (m_buffer.size() + cBytes > kBufferBytes && !Flush())
            return false;
        if (cBytes >= kBufferBytes)
            m_fFailed = !WriteAll(m_fd, pbytes, cBytes);
        else
            m_buffer.append(static_cast<const char*>(pbytes), cBytes);
        return !m_fFailed;
    }

    bool Flush()
    {
        if (!m_fFailed && !m_buffer.empty())
            m_fFailed = !WriteAll(m_fd, m_buffer);
        m_buffer.clear();
        return !m_fFailed;
    }

    bool Failed() const { return m_fFailed; }

private:
    static constexpr size_t kBufferBytes = 64 * 1024;
    int m_fd;
    std::string m_buffer;
    bool m_fFailed = false;
};

bool IsTempNameOf(const std::string& name, const std::string& nameEnding)
{
    const size_t suffixLength = sizeof kTempSuffix - 1 + kTempRandomChars;
    if (name.size() < nameEnding.size() + suffixLength)
        return false;
    const size_t at = name.size() - suffixLength;
    return name.compare(at, sizeof kTempSuffix - 1, kTempSuffix) == 0 &&
           name.compare(at - nameEnding.size(), nameEnding.size(), nameEnding) == 0;
}

// The process's umask, read where the system tells it without changing it:
// setting it to read it would, for that moment, widen the files that
// another thread (a screenshot's, the board client's) creates.
mode_t CurrentUmask()
{
    if (std::FILE* pfile = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool fFound = false;
        while (!fFound && std::fgets(line, sizeof line, pfile) != nullptr)
            fFound = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(pfile);
        if (fFound)
            return mode_t(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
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

namespace {

FileContent ContentOf(const std::string& text)
{
    return [&text](const FilePiecePut& put) { return put(text.data(), text.size()); };
}

// The temporary file beside path with the content in it, synced and locked:
// its descriptor, or -1 with errno set and nothing left.
int WriteSyncedTemp(const std::string& path, const FileContent& content, int mode, std::string* ptemp)
{
    std::string temp = path + kTempSuffix + std::string(kTempRandomChars, 'X');
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Held until the file is renamed or removed; stale-file removal leaves
    // a locked temporary file alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const mode_t mask = CurrentUmask();
    const mode_t permissions = mode >= 0 ? mode_t(mode) & 07777 : 0666 & ~mask;
    bool ok = ::fchmod(fd, permissions) == 0;
    if (ok) {
        PieceWriter writer(fd);
        const bool fMade = content([&writer](const void* pbytes, size_t cBytes) { return writer.Put(pbytes, cBytes); });
        ok = writer.Flush() && fMade;
        if (!fMade && !writer.Failed())
            errno = EINVAL; // the content gave up, not the disk
    }
    if (ok && g_pBeforeSyncHook)
        g_pBeforeSyncHook(temp);
    ok = ok && ::fsync(fd) == 0;
    if (!ok) {
        const int savedErrno = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = savedErrno;
        return -1;
    }
    *ptemp = std::move(temp);
    return fd;
}

// Gives temp the name path unless a file already has it: a hard link fails
// then; where the file system has none, an empty file made with O_EXCL holds
// the name until the rename replaces it.
bool NameWithoutReplacing(const std::string& temp, const std::string& path)
{
    if (::link(temp.c_str(), path.c_str()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

bool WriteFileAtomically(const std::string& folder, const std::string& path, const std::string& text, int mode)
{
    if (!MakeFolders(folder))
        return false;
    std::string temp;
    const int fd = WriteSyncedTemp(path, ContentOf(text), mode, &temp);
    if (fd < 0)
        return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const int savedErrno = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = savedErrno;
        return false;
    }
    ::close(fd);
    // The rename itself is only durable once the folder is synced.
    SyncFolder(folder);
    return true;
}

std::string WriteNewFileAtomically(const std::string& folder, const std::vector<std::string>& paths,
                                   const std::string& text)
{
    return WriteNewFileAtomically(folder, paths, ContentOf(text));
}

std::string WriteNewFileAtomically(const std::string& folder, const std::vector<std::string>& paths,
                                   const FileContent& content)
{
    if (paths.empty() || !MakeFolders(folder))
        return "";
    std::string temp;
    const int fd = WriteSyncedTemp(paths[0], content, -1, &temp);
    if (fd < 0)
        return "";
    std::string named;
    int savedErrno = EEXIST;
    for (const std::string& path : paths) {
        if (NameWithoutReplacing(temp, path)) {
            named = path;
            break;
        }
        savedErrno = errno;
        if (savedErrno != EEXIST)
            break;
    }
    // After a link the temporary name goes; after a rename it is gone already.
    ::unlink(temp.c_str());
    ::close(fd);
    if (named.empty()) {
        errno = savedErrno;
        return "";
    }
    SyncFolder(folder);
    return named;
}

std::string FolderOfPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RegularFileBehindLink(const std::string& path, bool fOwnedOnly)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return "";
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (fOwnedOnly && info.st_uid != ::getuid()))
        return "";
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return "";
    std::string target = resolved;
    std::free(resolved);
    return target;
}

namespace {

// The descriptor of an already open stream that path names, or -1.
int OpenStreamNamed(const std::string& path)
{
    if (path == "-" || path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const size_t length = std::strlen(prefix);
        if (path.compare(0, length, prefix) != 0 || path.size() == length || path.size() > length + 9)
            continue;
        if (path.find_first_not_of("0123456789", length) != std::string::npos)
            return -1;
        return std::atoi(path.c_str() + length);
    }
    return -1;
}

bool SayErrno(std::string* pwhy)
{
    Say(pwhy, std::strerror(errno));
    return false;
}

} // namespace

bool WriteCommandOutput(const std::string& path, const std::string& text, std::string* pwhy)
{
    int fd = OpenStreamNamed(path);
    if (fd >= 0) {
        // A closed stream (say, `>&-`) is reported, not written elsewhere.
        if (::fcntl(fd, F_GETFD) < 0 || !WriteAll(fd, text))
            return SayErrno(pwhy);
        return true;
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return SayErrno(pwhy);
        return WriteFileAtomically(FolderOfPath(path), path, text) || SayErrno(pwhy);
    }
    std::string target = path;
    const bool fLink = S_ISLNK(info.st_mode);
    if (fLink) {
        if (::stat(path.c_str(), &info) != 0) {
            Say(pwhy, "a symbolic link to nothing");
            return false;
        }
        if (S_ISREG(info.st_mode)) {
            target = RegularFileBehindLink(path, false);
            if (target.empty())
                return SayErrno(pwhy);
        }
    }
    if (S_ISDIR(info.st_mode)) {
        Say(pwhy, fLink ? "a symbolic link to a folder" : "a folder");
        return false;
    }
    if (S_ISREG(info.st_mode))
        return WriteFileAtomically(FolderOfPath(target), target, text, int(info.st_mode & 07777)) || SayErrno(pwhy);
    // A device, a FIFO: what reads it gets the recording; the node stays.
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return SayErrno(pwhy);
    const bool ok = WriteAll(fd, text);
    if (!ok)
        SayErrno(pwhy);
    ::close(fd);
    return ok;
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

namespace {

// Whether the name still leads to the file open at fd: a holder removes the
// lock file while it still holds it, so a lock taken on a file no longer
// under the name grants nothing.
bool IsStillNamed(int fd, const std::string& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

void RemoveStaleLockFiles(const std::string& folder, const std::string& nameEnding)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string ending = nameEnding + ".lock";
    std::vector<std::string> locks;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            locks.push_back((folder + "/").append(name));
    }
    ::closedir(dir);
    for (const std::string& lockPath : locks) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Removed as a holder removes it: while held, and only when the name
        // still is the file locked; one held by a live copy stays.
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            IsStillNamed(fd, lockPath))
            ::unlink(lockPath.c_str());
        ::close(fd);
    }
}

FileLock::FileLock(const std::string& path, LockWait wait)
    : m_fd(-1),
      m_fTimedOut(false),
      m_lockPath(path + ".lock")
{
    const int savedErrno = errno;
    const mode_t mask = CurrentUmask();
    bool fStuckBefore;
    {
        std::lock_guard<std::mutex> guard(g_stuckMutex);
        fStuckBefore = g_stuckLocks.count(m_lockPath) != 0;
    }
    const bool fBrief = fStuckBefore && wait == LockWait::kUsual;
    const auto deadline = std::chrono::steady_clock::now() + (fBrief ? kStuckLockWait : kFileLockWaitBound);
    int fd = -1;
    for (;;) {
        if (fd < 0) {
            fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666 & ~mask);
            struct stat info;
            if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
                ::close(fd);
                fd = -1;
            }
            if (fd < 0)
                break; // no locking here: go on unlocked
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (IsStillNamed(fd, m_lockPath)) {
                m_fd = fd;
                break;
            }
            // Its holder removed it on the way out: the lock is the file
            // under the name now, made afresh if need be.
            ::close(fd);
            fd = -1;
            continue;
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
            g_stuckLocks.insert(m_lockPath);
        else
            g_stuckLocks.erase(m_lockPath);
    }
    // Callers report the errors of their own steps, not of the lock.
    errno = savedErrno;
}

FileLock::~FileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so no lock file stays behind; a copy waiting
    // on this file sees it is no longer named and takes the name's new one.
    const int savedErrno = errno;
    ::unlink(m_lockPath.c_str());
    ::close(m_fd); // closing releases the lock
    errno = savedErrno;
}
