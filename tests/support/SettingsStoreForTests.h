// SPDX-License-Identifier: MIT
#pragma once

// What only the tests change about the settings store (the settings library
// defines these; the game never calls them).
namespace SettingsStoreForTests {
// Uses another settings folder (nullptr or "" goes back to ConfigDir()); the
// player's values are read from it on next use.
void UseFolder(const char* folder);
// Drops the in-memory player's values so the next use reads the file again,
// as the next run would.
void ReloadFromDisk();
// Full path of the settings file in use.
const char* FilePath();
// The next read looks whether another copy replaced the file, as it does
// after a short interval.
void CheckFileAtNextRead();
} // namespace SettingsStoreForTests
