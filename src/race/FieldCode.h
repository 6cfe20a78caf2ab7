// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"

#include <cstdint>
#include <string>

// A race field's seed as a code a person can read out and type: seven
// characters of the Crockford base-32 alphabet (no I, L, O or U) holding
// the 32 bits, then one check character. Shown as "ABCD-EFGH".
constexpr int kFieldCodeLength = 8;

// The eight characters without the hyphen, e.g. for file names.
std::string FieldCodeFromSeed(uint32_t seed);
// The form shown to the player: "ABCD-EFGH".
std::string FieldCodeForDisplay(uint32_t seed);

// Reads a code as typed: case does not matter, I and L read as 1, O as 0,
// hyphens and blanks are skipped. False (and *pseed untouched) for anything
// else: wrong length, a foreign character, a bad check character or a value
// beyond 32 bits.
bool SeedFromFieldCode(const std::string& text, uint32_t* pseed);

// The code of a whole field: the seed's code and, for a field of other
// settings than the defaults, one more character after a hyphen: H for the
// menus' HALF density, X for a custom field (hand-edited tuning values,
// which the code cannot carry). "0N1F-J9YR", "0N1F-J9YR-H".
std::string FieldCodeForDisplay(uint32_t seed, FieldDensity density);
// Reads such a code as typed (see SeedFromFieldCode). A code of today's
// eight characters means the default density, as does a ninth N.
bool FieldFromCode(const std::string& text, uint32_t* pseed, FieldDensity* pdensity);

// A fresh seed for "Start Race": the clock mixed with the system's random
// source, so two races started in the same second still differ.
uint32_t NewRaceSeed();

// The seed of the day's field: the same for everyone on the same date
// (year, month 1-12, day 1-31); the Daily Field takes the UTC date.
uint32_t DailySeed(int year, int month, int day);
// Today's date on the local calendar.
void LocalDate(int* pyear, int* pmonth, int* pday);
// Today's date in UTC, the same for everyone at one moment.
void UtcDate(int* pyear, int* pmonth, int* pday);
// The UTC date of a moment in seconds since 1970-01-01 00:00 UTC.
void UtcDateOf(int64_t seconds, int* pyear, int* pmonth, int* pday);
// "YYYY-MM-DD" as a real calendar date (years 1 to 9999); false for
// anything else.
bool ParseIsoDate(const std::string& text, int* pyear, int* pmonth, int* pday);
std::string IsoDateText(int year, int month, int day);
