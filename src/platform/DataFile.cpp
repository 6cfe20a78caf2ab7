// SPDX-License-Identifier: MIT
#include "platform/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens and reads regular files up to a byte limit, putting the reason for a failure in an
// optional string. OpenDataFile checks type and size on the open descriptor and returns a stream
// the caller must close. ReadDataFile builds on it but counts again as it reads, because a file
// can grow after the check; its output vector changes only on success.
void Say(std::string* pwhy, const std::string& why)
{
    if (pwhy)
        *pwhy = why;
}

std::string TooLarge(size_t maxBytes) { return "larger than " + std::to_string(maxBytes >> 20) + " MiB"; }

} // namespace

std::FILE* OpenDataFile(const std::string& path, size_t maxBytes, std::string* pwhy)
{
    // Non-blocking so that a FIFO under a data file's name cannot stall the
    // start; the flag is dropped again once the file is known to be regular.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Say(pwhy, std::strerror(errno));
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Say(pwhy, "not a regular file");
        close(fd);
        return nullptr;
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        Say(pwhy, TooLarge(maxBytes));
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        Say(pwhy, std::strerror(errno));
        // A failed fdopen leaves the descriptor to be closed here; after success, fclose on the
        // stream closes it.
        close(fd);
    }
    return file;
}

bool ReadDataFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>* pbytes, std::string* pwhy)
{
    std::FILE* file = OpenDataFile(path, maxBytes, pwhy);
    if (!file)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    bool fOk = true;
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file);
        // bytes never outgrows maxBytes, so the subtraction cannot wrap. With a limit of 100000, a
        // first chunk of 65536 leaves 34464, and a second of 40000 is refused.
        if (got > maxBytes - bytes.size()) {
            Say(pwhy, TooLarge(maxBytes));
            fOk = false;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) {
            if (std::ferror(file)) {
                Say(pwhy, "read error");
                fOk = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (fOk)
        pbytes->swap(bytes);
    return fOk;
}
