// SPDX-License-Identifier: MIT
#include "platform/DurableFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Creates folders, reads small files up to a cap and replaces them by rename, so a reader opens
// either the old content or the new. MakeFolders makes each leading part of the path in turn, "a"
// and then "a/b", and accepts those that exist. ReplaceFileDurably calls it before writing.
// FileLock is not taken by these functions: a caller must hold it across its own read and replace.
bool MakeFolders(const std::string& folder)
{
    for (size_t slash = 1; slash <= folder.size(); ++slash) {
        if (slash != folder.size() && folder[slash] != '/')
            continue;
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

ReadResult ReadFileCapped(const std::string& path, size_t maxBytes, std::string* ptext)
{
    ptext->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::kMissing : ReadResult::kError;
    ReadResult result = ReadResult::kOk;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        result = ReadResult::kError;
    } else {
        // The size may change while we read (another copy writes by rename,
        // so not in place); the cap is checked on what is read.
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                result = ReadResult::kError;
                break;
            }
            if (got == 0)
                break;
            // A file of exactly maxBytes still passes; one byte more gives kTooBig, and the text
            // read so far is cleared below.
            if (ptext->size() + size_t(got) > maxBytes) {
                result = ReadResult::kTooBig;
                break;
            }
            ptext->append(chunk, size_t(got));
        }
    }
    // close may overwrite errno, which the caller may want for kError.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    if (result != ReadResult::kOk)
        ptext->clear();
    return result;
}

namespace {

bool WriteAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0 && errno == EINTR)
            continue;
        // write may take only part of the text, so the loop goes on from where it stopped; zero
        // progress counts as failure.
        if (wrote <= 0)
            return false;
        data += wrote;
        left -= size_t(wrote);
    }
    return true;
}

} // namespace

bool ReplaceFileDurably(const std::string& folder, const std::string& path, const std::string& text)
{
    if (!MakeFolders(folder))
        return false;
    // The temporary file sits beside its target because rename cannot cross file systems. mkstemp
    // fills in the X's in place.
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    // The umask can only be read by setting it, so it is put back at once. mkstemp creates the
    // file with mode 0600; fchmod gives it the usual one, 0644 for a mask of 022.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The data is synced before the rename, or a crash could leave the new name on unwritten
    // content.
    bool fOk = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && fOk) {
        fOk = false;
        savedErrno = errno;
    }
    if (fOk && std::rename(temp.c_str(), path.c_str()) != 0) {
        fOk = false;
        savedErrno = errno;
    }
    if (!fOk) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return false;
    }
    // The rename is only durable once the folder itself is synced.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool MoveFileAside(const std::string& path, const char* suffix)
{
    return std::rename(path.c_str(), (path + suffix).c_str()) == 0;
}

FileLock::FileLock(const std::string& lockPath)
    : m_fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (m_fd < 0)
        return;
    // Blocks until the other holder lets go; a signal only restarts the wait. On other errors m_fd
    // becomes -1, which IsHeld reports.
    while (::flock(m_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
