// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Every test and benchmark runs with user folders of its own: home, config,
// data, cache, state and pictures all lie in one fresh folder that is removed
// at exit, so that nothing a run writes (settings, records, replays,
// screenshots, the GL driver's and fontconfig's caches) reaches the player's.
// The test and benchmark programs switch to them before main starts
// (PrivateUserFoldersAtStart.cpp); a child process started from a test
// inherits them.

// Points HOME and the XDG folders into a fresh private folder; does nothing
// when that was done already. Stops the process when the folder cannot be made.
void MakeUserFoldersPrivate();

// The folder that holds this process's private user folders, or "" before
// MakeUserFoldersPrivate.
const std::string& PrivateUserFoldersRoot();

// The first user folder the game or a library it uses would reach outside
// the private folder, as "NAME (PATH)"; "" when all of them are private.
std::string UserFolderNotPrivate();

// Stops the process with a message naming the folder unless every user
// folder is private; who names the caller in that message.
void AbortUnlessUserFoldersPrivate(const char* who);
