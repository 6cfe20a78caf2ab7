// SPDX-License-Identifier: MIT
#pragma once

// One line per message to standard error, no levels; a trailing newline is
// added when the message lacks one.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
