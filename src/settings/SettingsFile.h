// SPDX-License-Identifier: MIT
#pragma once

// Salvage copies of refused settings (and record) files; reading, replacing
// and locking them is the platform's durable-file layer.

#include "sys/DurableFile.h"

#include <string>

// How many salvage copies of refused files are kept: path.corrupt is the
// newest, then path.corrupt.1 and on; the oldest is dropped.
constexpr int kSettingsSalvageCopies = 5;
std::string SalvageCopyName(const std::string& path, int age);
// Moves the file at path to the newest salvage name, shifting the older
// copies along. False with errno set when path itself could not be moved.
bool MoveToSalvage(const std::string& path);
