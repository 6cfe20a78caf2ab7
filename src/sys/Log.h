// SPDX-License-Identifier: MIT
#pragma once

// One line per message to standard error, no levels; a trailing newline is
// added when the message lacks one.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line for the developer (how the window and context came up): written
// only once SetLogVerbose(true) ran, or with VORTLANE_VERBOSE set to
// anything but 0 in the environment.
void LogDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SetLogVerbose(bool fVerbose);
