// SPDX-License-Identifier: MIT
#pragma once

class GameEventSDL;

// Synthetic events for tests of the game and the menus, which include no SDL
// header. Positions are view pixels (origin bottom-left); each answer of the
// wrapping GameEvent gives back exactly what was passed. The caller owns the
// result (hand it to a GameEvent).
GameEventSDL* MakeKeyPressEvent(unsigned short keyChar);
GameEventSDL* MakeKeyReleaseEvent(unsigned short keyChar);
// A pointer move with no button held, by (dx, dy).
GameEventSDL* MakePointerMoveEvent(int x, int y, int dx = 0, int dy = 0);
// button: 1 left, 2 right, 3 middle.
GameEventSDL* MakeButtonReleaseEvent(int x, int y, int button = 1);
GameEventSDL* MakeScrollWheelEvent(float dx, float dy);
