// SPDX-License-Identifier: MIT
#include "sys/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void LogLine(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n')
        line[length - 1] = '\0';
    std::fprintf(stderr, "%s\n", line);
}
