// SPDX-License-Identifier: MIT
#pragma once

// Every screen of the game, one header each, and what they share: for the
// game, which opens the main, pause and end-of-race screens, and
// for code that opens any of them. A new screen's header goes here too.
#include "menus/MenuCommon.h"
#include "menus/MenuCredits.h"
#include "menus/MenuDailyBoard.h"
#include "menus/MenuEndGame.h"
#include "menus/MenuFastestTimes.h"
#include "menus/MenuGraphics.h"
#include "menus/MenuHelp.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuMain.h"
#include "menus/MenuMessage.h"
#include "menus/MenuOnline.h"
#include "menus/MenuOptions.h"
#include "menus/MenuPaused.h"
#include "menus/MenuRecordRuns.h"
#include "menus/MenuRecords.h"
#include "menus/MenuSound.h"
