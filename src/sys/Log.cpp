// SPDX-License-Identifier: MIT
#include "sys/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Formats printf-style messages into a fixed buffer and writes each as one line to standard error.
// LogLine does so unconditionally, LogDebug only when the flag or the environment asks for it.
static bool s_fVerbose = false;

void SetLogVerbose(bool fVerbose) { s_fVerbose = fVerbose; }

static void WriteLine(const char* format, va_list args)
{
    char line[1024];
    // vsnprintf cuts a message off after 1023 bytes, which may lose its own newline.
    std::vsnprintf(line, sizeof line, format, args);
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    std::fprintf(stderr, "%s\n", line);
}

void LogLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLine(format, args);
    va_end(args);
}

void LogDebug(const char* format, ...)
{
    const char* szEnv = std::getenv("VORTLANE_VERBOSE");
    if (!s_fVerbose && (szEnv == nullptr || szEnv[0] == '\0' || std::strcmp(szEnv, "0") == 0))
        return;
    va_list args;
    va_start(args, format);
    WriteLine(format, args);
    va_end(args);
}
