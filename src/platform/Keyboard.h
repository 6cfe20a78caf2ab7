// SPDX-License-Identifier: MIT
#pragma once

// Key characters (sys/KeyCodes.h) and the keyboard behind them: its
// layout and which keys are held.

// The key character of a key symbol for the special keys (Escape, Tab,
// Return, keypad Enter, Space, Backspace, arrows, F1-F15, editing keys; Tab
// with Shift gives the back-tab character) and,
// when fByKeySymbol is set, for printable keys as well (Shift applied).
// 0 when the key gives no character this way.
unsigned short KeyCharacterForSymbol(int sym, unsigned modifiers, bool fByKeySymbol);

// Whether the key that gives this key character (as KeyCharacterForSymbol
// names it, or a printable character's own key) is held down right now.
bool IsKeyCharacterHeld(unsigned short keyChar);

// The character the current keyboard layout types (unshifted) on the
// physical key that types c (a-z, 0-9) on a US layout; c itself for any
// other c or where the layout types no character there.
unsigned short KeyCharacterAtUsPosition(unsigned short c);

// The character a US layout types (unshifted) on the physical key of that
// SDL scancode, for the keys a-z and 0-9; 0 for every other key.
unsigned short UsKeyForScancode(int scancode);
