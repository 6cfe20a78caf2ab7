// SPDX-License-Identifier: MIT
#pragma once

class GameEventSDL;

// Synthetic events for tests of the game and the menus, which include no SDL
// header. Positions are view pixels (origin bottom-left); each answer of the
// wrapping GameEvent gives back exactly what was passed. The caller owns the
// result (hand it to a GameEvent).
// A key press as a US layout gives it: the key that types keyChar there.
GameEventSDL* MakeKeyPressEvent(unsigned short keyChar);
// A key press on another layout: it types keyChar on the physical key that
// types usKeyChar (a-z, 0-9) on a US layout, as 'z' on the US 'w' (AZERTY).
GameEventSDL* MakeKeyPressEvent(unsigned short keyChar, unsigned short usKeyChar);
GameEventSDL* MakeKeyReleaseEvent(unsigned short keyChar);
// A pointer move with no button held, by (dx, dy).
GameEventSDL* MakePointerMoveEvent(int x, int y, int dx = 0, int dy = 0);
// button: 1 left, 2 right, 3 middle.
GameEventSDL* MakeButtonReleaseEvent(int x, int y, int button = 1);
GameEventSDL* MakeScrollWheelEvent(float dx, float dy);
