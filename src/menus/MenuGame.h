// SPDX-License-Identifier: MIT
#pragma once

// The game's own screens (main, pause, end of race, fastest times, options,
// graphics, sound, credits), one header each, and what they share: for the
// game, which opens the first three, and for code that opens any of them.
#include "menus/MenuCommon.h"
#include "menus/MenuCredits.h"
#include "menus/MenuEndGame.h"
#include "menus/MenuFastestTimes.h"
#include "menus/MenuGraphics.h"
#include "menus/MenuHelp.h"
#include "menus/MenuMain.h"
#include "menus/MenuOptions.h"
#include "menus/MenuPaused.h"
#include "menus/MenuSound.h"
