// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Every tunable value, the player's choices and the best race times, by key.
// Reads give the player's value when there is one of a usable kind, else the
// default in SettingsList.h, else 0 / 0.0 / empty. Every write is on disk in
// ConfigDir()/settings.json before the setter returns. The store loads
// itself on first use, so reads before Initialize() see the player's values
// and, for the rest, the defaults.
// Main thread only. When another copy of the game holds the file's lock
// past a short bound, changes stay in memory and are written at the next
// chance, and at exit.
class GameSettings {
public:
    // Reads the player's file now, so that a file the game refuses is set
    // aside and logged at start rather than at the first read. Reads work
    // before it too: the first use loads the file. Call once, at start.
    static void Initialize();

    // A stored float is truncated toward zero (clamped to the int range).
    static int GetIntParam(const char* key);
    static void SetIntParam(const char* key, int value);

    // A stored integer converts to the nearest float (7 gives 7.0).
    static float GetFloatParam(const char* key);
    static void SetFloatParam(const char* key, float value);

    // Copies the text NUL-terminated into buffer, cut to fit bufferSize bytes
    // (never inside a multi-byte character); a value that is not text gives
    // the empty string. Nothing is written when bufferSize <= 0.
    static void GetStringParam(const char* key, char* buffer, int bufferSize);
    static void SetStringParam(const char* key, const char* value);

    // A key character (16-bit code), stored as a one-character text.
    // 0 when there is no text or it is empty.
    static unsigned short GetUniCharParam(const char* key);
    static void SetUniCharParam(const char* key, unsigned short value);

    // Fills values[0..count-1]; places the stored array does not cover, or
    // whose element is not a number, read 0. Nothing is written when
    // count <= 0.
    static void GetIntArrayParam(const char* key, int* values, int count);
    static void SetIntArrayParam(const char* key, const int* values, int count);

    // Changes the stored array in one read-modify-write under the lock, so a
    // copy of the game changing it at the same moment keeps its change too.
    // change gets the count values (missing places read 0), may be applied
    // again to a newer file, and returns what the caller wants to know of
    // the application (as of the file under the lock when it was had).
    static int ChangeIntArrayParam(const char* key, int count, const std::function<int(int* values)>& change);

    // Writes the changes still waiting for the lock (at exit); one log line
    // when they could not be written.
    static void WritePendingChanges();
    static bool HasPendingChanges();
    // Only read the settings: never lock, move aside, clean up or write
    // (checking a replay must leave the player's files as they are).
    static void SetReadOnly(bool fReadOnly);

    // A float that reads as the given value, whatever is stored, until
    // ClearRunOverrides(): a replay's or a shared field's own settings for
    // that run alone. Never written, and the player's value stays.
    static void OverrideFloatForRun(const char* key, float value);
    static void ClearRunOverrides();
};
