// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"

#include <cstdint>
#include <string>

class Overlay;

// What several screens share. Each action here that leaves the menus or
// changes the screen is the last step of the menu action that calls it: the
// menu running it is deleted.

// The number of best times the screens rank and list.
constexpr int kcRaceTimes = 5;

// Back to the race (or a new one), and out of the menus.
void RaceAndClearMenu();
// A new race on the given field, and out of the menus.
void RaceFieldAndClearMenu(uint32_t seed, const FieldSettings& settings);
// Today's Daily Field (UTC) at the default field settings, whatever the
// player's own density, and out of the menus.
void RaceDailyFieldAndClearMenu();
// Today's Daily Field date, as YYYY-MM-DD: the UTC calendar, so it is the
// same race for everyone at the same moment.
std::string DailyDateText();
// Back to the menus' state and the main screen.
void BackToMainMenu();

// Practising a leg (the pause and records screens): the gate a practice
// starts before, kept within 2 to 8, and its item's text.
int PracticeGateWithin(int iGate);
std::string PractiseFromGateText(int iGate);

// The field's code as a line the player can read out: the seed and, when
// the race's settings are not the default, its density or "custom" mark.
std::string FieldLine(uint32_t seed);
// Sets a box that is no item to the localised English text.
void SetBoxText(Overlay* poverlay, const char* szEnglish);
