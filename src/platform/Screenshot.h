// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Writes 8-bit RGB pixels (rows top first, no padding) as a PNG file that
// must not exist yet: an existing file or link is never overwritten. False,
// after a log line, when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb);

// Reads the frame just drawn (the back buffer, width x height) and saves it
// as <pictures>/Vortlane/vortlane-<date>-<time>.png with one log line naming
// the file. Returns the path, or "" after a log line.
std::string SaveScreenshot(int width, int height);
