// SPDX-License-Identifier: MIT
#pragma once

#include "platform/GameEventSDL.h"
#include "platform/Gamepads.h"

// Decides which SDL events reach the game and works out the key character of
// a key press: printable keys give their character with Shift applied and
// every other modifier (Caps Lock included) ignored. Plain typing comes from
// the text-input event that follows the key press (so the keyboard layout is
// honoured); where Ctrl, Alt or Super suppress or alter that text, the key
// symbol gives the character instead and the text that may follow is dropped.
class EventForwarder {
public:
    // The event to hand to the game (the caller owns it), or null for events
    // the game never sees: key releases, modifier keys, button presses,
    // drags, releases of buttons other than the left one, window events.
    // Also forwards the window losing focus or being minimised, and game
    // controllers' input (see Gamepads).
    GameEventSDL* Forward(const SDL_Event& event, const GameEventView& view);
    // One SDL event may give more than one game event (a stick pushed far
    // gives its position and a d-pad press): the rest, one by one, then null.
    GameEventSDL* TakePending() { return m_gamepads.TakeEvent(); }
    const Gamepads& GetGamepads() const { return m_gamepads; }

    // A key press the host took for itself: drop text it may produce.
    void DropTextOfThisKey() { m_fDropText = true; }

private:
    bool m_fDropText = false;
    // Caps Lock was on at the last key press, whose text follows.
    bool m_fCapsLock = false;
    // The physical key of that press (SDL scancode), 0 once its text came.
    int m_textKeyScancode = 0;
    Gamepads m_gamepads;
};

// The key character of a key symbol for the special keys (Escape, Tab,
// Return, keypad Enter, Space, Backspace, arrows, F1-F15, editing keys; Tab
// with Shift gives the back-tab character) and,
// when fByKeySymbol is set, for printable keys as well (Shift applied).
// 0 when the key gives no character this way.
unsigned short KeyCharacterForSymbol(int sym, unsigned modifiers, bool fByKeySymbol);
