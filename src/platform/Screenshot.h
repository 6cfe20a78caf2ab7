// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Writes 8-bit RGB pixels (rows top first, no padding) as a PNG file that
// must not exist yet: an existing file or link is never overwritten. The
// picture is written to a temporary file and renamed when complete. False,
// after a log line, when the file cannot be written.
bool WritePngFile(const std::string& path, int width, int height, const unsigned char* rgb);

// The largest shot saved: 4K. A larger window is shrunk by a whole factor.
constexpr long long kMaxScreenshotPixels = 3840LL * 2160LL;

// A frame as read back: RGB rows, top first.
struct ScreenshotPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

// Reads the frame just drawn (the back buffer, width x height): the one GL
// read, on the thread of the context. Beyond kMaxScreenshotPixels the frame
// is shrunk as it is read, with one log line.
bool ReadScreenshotPixels(int width, int height, ScreenshotPixels* pshot);

// Reads the frame and hands it to a worker thread that saves it as
// <pictures>/Vortlane/vortlane-<date>-<time>.png with one log line naming
// the file, so the frame waits only for the read. False, after a log line,
// when no shot was taken (several still being saved).
bool SaveScreenshot(int width, int height);
// Waits until every shot handed over is saved; the last one's path or "".
std::string WaitForScreenshots();
// Saves what is in hand and ends the worker (at exit).
void FinishScreenshots();
// How many shots this run has saved so far, so the game can say so.
int CountScreenshotsSaved();
