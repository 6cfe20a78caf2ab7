// SPDX-License-Identifier: MIT
#pragma once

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

// A fresh seed for "Start Race": the clock mixed with the system's random
// source, so two races started in the same second still differ.
uint32_t NewRaceSeed();

// The seed of the day's field: the same for everyone on the same local
// calendar date (year, month 1-12, day 1-31).
uint32_t DailySeed(int year, int month, int day);
// Today's date on the local calendar.
void LocalDate(int* pyear, int* pmonth, int* pday);
