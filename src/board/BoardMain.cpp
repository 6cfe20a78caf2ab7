// SPDX-License-Identifier: MIT
// vortlane-board: the shared board of verified times.
#include "board/BoardServer.h"
#include "board/BoardWorker.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads the command line into a BoardServerOptions and hands it to RunBoardServer, or runs as a
// verification worker when started with the single argument --worker. The parsing helpers write to
// variables the caller owns and answer false on bad input, which main turns into a message and
// exit status 2. The queue length and the database path get their defaults after the whole command
// line has been read. The path of the running executable is added last, because the workers are
// started from the same program.
void PrintUsage(const char* program)
{
    // The defaults quoted here are plain text, so a change to one in the code needs the same
    // change here; the queue's, for example, is computed in main.
    std::printf("Usage: %s [OPTION]...\n"
                "The shared board of verified Vortlane times: every run submitted is flown again\n"
                "before it is listed.\n\n"
                "  --listen ADDR:PORT     where to listen (default 127.0.0.1:8640; port 0 takes a free one)\n"
                "  --database TARGET      an SQLite file (default: the state folder's board.sqlite)\n"
                "                         or a PostgreSQL connection string (postgresql://...)\n"
                "  --workers N            verification worker processes (default: one per core)\n"
                "  --queue N              runs that may wait for a worker before 503 (default 4 per worker)\n"
                "  --verify-seconds N     longest one run's check may take before it is refused (default 20)\n"
                "  --reads-per-minute N   requests one address may make a minute (default 1200)\n"
                "  --writes-per-minute N  registrations and runs one address or player may send a minute\n"
                "                         (default 30)\n"
                "  --trust-forwarded-for  behind a proxy: the client is the last X-Forwarded-For address\n"
                "  --version              print the version and exit\n"
                "  --help                 print this help and exit\n",
                program);
}

// Creates each missing folder along the path, parents first, open to the owner alone. The search
// starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b" once no further slash is
// found.
bool MakeFolders(const std::string& path)
{
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = path.substr(0, at);
        // EEXIST is the normal case for the upper folders and must not stop the walk.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos)
            return true;
    }
}

// $STATE_DIRECTORY under systemd, else the XDG state folder.
std::string DefaultDatabase()
{
    std::string folder;
    if (const char* pstate = std::getenv("STATE_DIRECTORY"); pstate != nullptr && pstate[0] == '/') {
        folder = pstate;
        // systemd separates several state directories with colons; the first one is taken. It is
        // used as it stands, while the XDG folder below is created when missing.
        folder = folder.substr(0, folder.find(':'));
    } else {
        const char* pxdg = std::getenv("XDG_STATE_HOME");
        const char* phome = std::getenv("HOME");
        if (pxdg != nullptr && pxdg[0] == '/')
            folder = std::string(pxdg) + "/vortlane-board";
        else if (phome != nullptr && phome[0] == '/')
            folder = std::string(phome) + "/.local/state/vortlane-board";
        else
            return "";
        if (!MakeFolders(folder))
            return "";
    }
    return folder + "/board.sqlite";
}

// Accepts a whole decimal number from low to high inclusive and leaves *pvalue alone on failure.
// Trailing text such as "8x" is refused because strtol stops before the end. Testing *ptext
// refuses the empty string, for which strtol would report 0 with nothing left over.
bool ReadCount(const char* ptext, int low, int high, int* pvalue)
{
    char* pend = nullptr;
    const long value = std::strtol(ptext, &pend, 10);
    if (*ptext == '\0' || *pend != '\0' || value < low || value > high)
        return false;
    *pvalue = int(value);
    return true;
}

bool ReadListen(const std::string& text, BoardServerOptions* poptions)
{
    // The last colon splits off the port, since an IPv6 address has colons of its own:
    // "[::1]:8640" gives host "::1" and port 8640, with the brackets removed below.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    int port = 0;
    if (!ReadCount(text.c_str() + colon + 1, 0, 65535, &port))
        return false;
    poptions->host = host;
    poptions->port = port;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Worker mode is recognised before the options are parsed, and just when it is the sole
    // argument.
    if (argc == 2 && std::strcmp(argv[1], "--worker") == 0)
        return RunBoardWorker();
    BoardServerOptions options;
    const unsigned cCores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; one worker is the fallback.
    options.cWorkers = cCores > 0 ? int(cCores) : 1;
    // -1 means "not given", because 0 is a valid queue length.
    int cQueue = -1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool fOk = true;
        if (std::strcmp(arg, "--help") == 0) {
            PrintUsage(argv[0]);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::printf("vortlane-board %s\n", VORTLANE_VERSION);
            return 0;
        } else if (std::strcmp(arg, "--trust-forwarded-for") == 0) {
            options.fTrustForwardedFor = true;
            // A flag has no value, so it must skip the ++i at the end of the loop, which steps
            // over the value of the other options.
            continue;
        } else if (value == nullptr) {
            fOk = false;
        } else if (std::strcmp(arg, "--listen") == 0) {
            fOk = ReadListen(value, &options);
        } else if (std::strcmp(arg, "--database") == 0) {
            options.database = value;
            // An empty path is refused here, so after the loop an empty database means the option
            // was not given.
            fOk = !options.database.empty();
        } else if (std::strcmp(arg, "--workers") == 0) {
            fOk = ReadCount(value, 1, 1024, &options.cWorkers);
        } else if (std::strcmp(arg, "--queue") == 0) {
            fOk = ReadCount(value, 0, 100000, &cQueue);
        } else if (std::strcmp(arg, "--verify-seconds") == 0) {
            int cSeconds = 0;
            fOk = ReadCount(value, 1, 3600, &cSeconds);
            options.verifyTimeoutMs = cSeconds * 1000;
        } else if (std::strcmp(arg, "--reads-per-minute") == 0) {
            fOk = ReadCount(value, 1, 100000000, &options.limits.readsPerMinute);
        } else if (std::strcmp(arg, "--writes-per-minute") == 0) {
            fOk = ReadCount(value, 1, 100000000, &options.limits.writesPerMinute);
        } else {
            std::fprintf(stderr, "%s: unknown option %s (see --help)\n", argv[0], arg);
            return 2;
        }
        if (!fOk) {
            std::fprintf(stderr, "%s: %s needs a %s (see --help)\n", argv[0], arg,
                         std::strcmp(arg, "--listen") == 0 ? "ADDR:PORT" : "valid value");
            return 2;
        }
        ++i;
    }
    // Computed after the loop so that --workers counts wherever it stands: "--workers 8" without
    // --queue allows 32 waiting runs.
    options.cQueueMax = cQueue >= 0 ? cQueue : 4 * options.cWorkers;
    if (options.database.empty()) {
        options.database = DefaultDatabase();
        if (options.database.empty()) {
            std::fprintf(stderr, "%s: no state folder for the database; give --database FILE\n", argv[0]);
            return 2;
        }
    }
    // The workers are this program again.
    char apath[4096];
    const ssize_t cPath = readlink("/proc/self/exe", apath, sizeof apath - 1);
    if (cPath <= 0) {
        std::fprintf(stderr, "%s: cannot find its own executable\n", argv[0]);
        return 1;
    }
    // readlink writes no terminating zero, so the length has to be passed along.
    options.workerProgram.assign(apath, size_t(cPath));
    return RunBoardServer(options);
}
