// SPDX-License-Identifier: MIT
#pragma once

#include "race/FieldSettings.h"

#include <cstdint>
#include <string>

class BoardLink;

// Where the player stands on the board, as the screens show it: the world
// best and the player's rank, with its age when it is old. Asking is cheap:
// the board is asked again in the background when what is known is old.
// "" while nothing is known, offline, or for a custom field.
std::string BoardFieldLine(BoardLink& board, uint32_t seed, const FieldSettings& settings);
// The same for today's Daily Field board.
std::string BoardDailyLine(BoardLink& board);
