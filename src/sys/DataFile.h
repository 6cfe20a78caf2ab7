// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The largest data files the game reads, far above its own (a 180 KB sky, a
// 230 KB effect, 2.3 MB tracks) and far below what would hurt: a larger file
// is refused before a byte of it is read.
constexpr size_t kMaxImageFileBytes = size_t(32) << 20;
constexpr size_t kMaxSoundFileBytes = size_t(16) << 20;
constexpr size_t kMaxMusicFileBytes = size_t(64) << 20;

// Opens a regular file of at most maxBytes for reading, without waiting on
// a FIFO or device. Null when the file is missing, of another kind or too
// large; *pwhy (when given) then says why in a few words.
std::FILE* OpenDataFile(const std::string& path, size_t maxBytes, std::string* pwhy);

// Reads a whole data file as OpenDataFile allows it; a file that grows past
// maxBytes while being read is refused too.
bool ReadDataFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>* pbytes, std::string* pwhy);
