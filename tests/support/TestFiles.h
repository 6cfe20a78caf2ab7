// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

// Files for tests that feed the game's loaders.

struct RGB {
    unsigned char r, g, b;
};

// A JPEG with every pixel from colorAt(x, y), y = 0 the top row, written by
// the asset generator's encoder at quality 100 without chroma subsampling,
// so that flat 8 x 8 blocks come back nearly exact.
bool WriteJpeg(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt);

// An 8-bit RGB PNG's bytes from colorAt(x, y) like the JPEG: exact pixels,
// Adam7-interlaced when asked.
std::vector<unsigned char> EncodePng(int width, int height, const std::function<RGB(int, int)>& colorAt,
                                     bool fInterlaced = false);

// An RGB PNG, likewise by the generator's encoder; written under a
// temporary name first so a reader never sees half a file.
bool WritePng(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt);

// An uncompressed 24-bit BMP: exact pixels, unlike a JPEG.
bool WriteBmp(const std::string& path, int width, int height, const std::function<RGB(int, int)>& colorAt);

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteBytes(const std::string& path, const std::string& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
