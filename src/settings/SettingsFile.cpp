// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const char kTempSuffix[] = ".tmp-";
const size_t kTempRandomChars = 6; // as mkstemp makes them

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

// Opens a file we create ourselves beside the settings, never through a
// symbolic link and never blocking on a FIFO; -1 unless it is a regular file.
int OpenRegular(const std::string& path, int flags, mode_t mode = 0)
{
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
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

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Names in the folder that our writes' temporary files would have.
std::vector<std::string> TempFilesOf(const std::string& path)
{
    std::vector<std::string> found;
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(path.rfind('/') + 1) + kTempSuffix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + kTempRandomChars && name.compare(0, prefix.size(), prefix) == 0) {
            std::string path = folder;
            path += '/';
            path += name;
            found.push_back(std::move(path));
        }
    }
    ::closedir(dir);
    return found;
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

SettingsFileStatus ReadSettingsFile(const std::string& path, size_t maxBytes, std::string* ptext, std::string* pwhy,
                                    FileStamp* pstamp)
{
    *pstamp = StampOf(path);
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return kSettingsFileMissing;
        if (errno == ELOOP) {
            *pwhy = "a symbolic link";
            return kSettingsFileRefused;
        }
        if (errno == ENXIO) { // a socket
            *pwhy = "not a regular file";
            return kSettingsFileRefused;
        }
        return kSettingsFileUnreadable;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        int savedErrno = errno;
        ::close(fd);
        errno = savedErrno;
        return kSettingsFileUnreadable;
    }
    *pstamp = StampOfInfo(info);
    if (!S_ISREG(info.st_mode) || info.st_size < 0 || size_t(info.st_size) > maxBytes) {
        *pwhy = S_ISREG(info.st_mode) ? "too large to be settings" : "not a regular file";
        ::close(fd);
        return kSettingsFileRefused;
    }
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
        ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int savedErrno = errno;
            ::close(fd);
            errno = savedErrno;
            return kSettingsFileUnreadable;
        }
        if (n == 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        *pwhy = "too large to be settings";
        return kSettingsFileRefused;
    }
    text.resize(got);
    *ptext = std::move(text);
    return kSettingsFileRead;
}

std::string SalvageCopyName(const std::string& path, int age)
{
    std::string name = path + ".corrupt";
    if (age > 0)
        name += "." + std::to_string(age);
    return name;
}

bool MoveToSalvage(const std::string& path)
{
    // Oldest first, so each rename lands on a name just vacated; the oldest
    // copy is replaced by the one before it. A copy that cannot be shifted
    // (say, a folder at the next name) stays where it is.
    for (int age = kSettingsSalvageCopies - 1; age > 0; --age)
        std::rename(SalvageCopyName(path, age - 1).c_str(), SalvageCopyName(path, age).c_str());
    return std::rename(path.c_str(), SalvageCopyName(path, 0).c_str()) == 0;
}

void RemoveStaleTempFiles(const std::string& path)
{
    if (TempFilesOf(path).empty())
        return;
    // Every writer holds the lock while its temporary file exists, so what
    // is left once we hold it belongs to a write that never finished.
    SettingsFileLock lock(path);
    if (!lock.IsHeld())
        return;
    const uid_t self = ::getuid();
    for (const std::string& temp : TempFilesOf(path)) {
        struct stat info;
        if (::lstat(temp.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == self)
            ::unlink(temp.c_str());
    }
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

bool ReplaceSettingsFile(const std::string& folder, const std::string& path, const std::string& text)
{
    if (!MakeFolders(folder))
        return false;
    std::string temp = path + kTempSuffix + std::string(kTempRandomChars, 'X');
    int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return false;
    }
    // The rename itself is only durable once the folder is synced.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

SettingsFileLock::SettingsFileLock(const std::string& path)
    : m_fd(-1)
{
    const int savedErrno = errno;
    mode_t mask = ::umask(0);
    ::umask(mask);
    int fd = OpenRegular(path + ".lock", O_RDWR | O_CREAT, 0666 & ~mask);
    if (fd >= 0) {
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked == 0)
            m_fd = fd;
        else
            ::close(fd);
    }
    // Callers report the errors of their own steps, not of the lock.
    errno = savedErrno;
}

SettingsFileLock::~SettingsFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}
