// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Gamepads.h"
#include "platform/InputEvent.h"

union SDL_Event;

// How window coordinates become view pixels: the window's logical size and
// its drawable size (larger on a HiDPI screen).
struct InputView {
    int windowWidth;
    int windowHeight;
    int drawableWidth;
    int drawableHeight;
};

// Decides which SDL events reach the game and fills the input event the
// game is handed. A key press gives its key character: printable keys with
// Shift applied and every other modifier (Caps Lock included) ignored. Plain
// typing comes from the text-input event that follows the key press (so the
// keyboard layout is honoured); where Ctrl, Alt or Super suppress or alter
// that text, the key symbol gives the character instead and the text that
// may follow is dropped.
class EventForwarder {
public:
    // Fills *pevent with what the game is handed for this SDL event; false
    // for events the game never sees: key releases, modifier keys, button
    // presses, drags, releases of buttons other than the left one, window
    // events. Also forwards the window losing focus or being minimised, and
    // game controllers' input (see Gamepads).
    bool Forward(const SDL_Event& event, const InputView& view, InputEvent* pevent);
    // One SDL event may give more than one input event (a stick pushed far
    // gives its position and a d-pad press): the rest, one by one, then false.
    bool TakePending(InputEvent* pevent) { return m_gamepads.TakeEvent(pevent); }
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
