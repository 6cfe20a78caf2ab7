// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputEvent.h"

// One input event as the game and the menus see it: the questions they ask,
// answered from the platform's plain value (held by copy, so an event
// costs no allocation). Key characters are 16-bit values (Shift applied,
// other modifiers ignored); pointer positions are view pixels with the
// origin at the bottom-left corner, y upward.
class GameEvent {
public:
    explicit GameEvent(const InputEvent& input)
        : m_input(input)
    {}

    bool IsKey() const;     // a key press or release
    bool IsKeyDown() const; // a key press
    bool IsKeyUp() const;   // a key release
    // A key whose text, in 8-bit form, contains the byte c anywhere.
    bool KeyTextContains(char c) const;
    // A key whose text is exactly the one character c.
    bool IsKeyCharacter(unsigned short c) const;
    // A key press of the physical key that types c (a-z, A-Z with Shift,
    // 0-9) on a US layout, whatever the player's layout types there; Shift
    // must be held for an upper-case c only. Another c is matched as IsKeyCharacter.
    bool IsKeyAtUsPosition(unsigned short c) const;
    // The key's first character; 0 when the event carries no key text.
    unsigned short GetUniChar() const;
    // A pointer move (with or without a button held): true with the movement
    // and the position. Otherwise dx = dy = 0 and x, y are left untouched.
    bool IsMouseMove(int& dx, int& dy, int& x, int& y) const;
    // A left or right button release: true with the position; else x = y = 0.
    bool IsMouseUp(int& x, int& y) const;
    // A scroll-wheel event: true, with up set when any delta is positive.
    // Otherwise false and up is left untouched.
    bool IsScrollWheel(bool& up) const;
    // The window lost the keyboard focus or was minimised.
    bool IsFocusLost() const;
    // A game-controller button press (triggers and stick flicks included).
    bool IsPadButton(PadButton& button) const;
    // The left stick's deflection, -1 to 1 on each axis, y upward.
    bool IsPadStick(float& x, float& y) const;

private:
    InputEvent m_input;
};
