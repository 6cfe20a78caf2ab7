// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputEvent.h"

// Synthetic events for tests of the game and the menus, filled in as the
// platform fills them. Positions are view pixels (origin bottom-left); each
// answer of a GameEvent over them gives back exactly what was passed.
// Controller events are the platform's own (InputEvent::PadButtonPress).
// A key press as a US layout gives it: the key that types keyChar there.
InputEvent MakeKeyPressEvent(unsigned short keyChar);
// A key press on another layout: it types keyChar on the physical key that
// types usKeyChar (a-z, 0-9) on a US layout, as 'z' on the US 'w' (AZERTY).
InputEvent MakeKeyPressEvent(unsigned short keyChar, unsigned short usKeyChar);
InputEvent MakeKeyReleaseEvent(unsigned short keyChar);
// A pointer move with no button held, by (dx, dy).
InputEvent MakePointerMoveEvent(int x, int y, int dx = 0, int dy = 0);
// button: 1 left, 2 right, 3 middle.
InputEvent MakeButtonReleaseEvent(int x, int y, int button = 1);
InputEvent MakeScrollWheelEvent(float dx, float dy);
