// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputEvent.h"

#include <deque>
#include <map>

union SDL_Event;

// The game controllers, through SDL's game-controller API and its built-in
// mapping database: opened as they are plugged in (the ones present at start
// arrive the same way), closed as they leave. Turns their buttons, triggers
// and left stick into input events. With no controller it costs nothing.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes controller events (device added or removed, button, axis); the
    // events they give are queued for TakeEvent. False for any other event.
    bool Handle(const SDL_Event& event);
    // Moves the next queued event into *pevent; false when none is queued.
    bool TakeEvent(InputEvent* pevent);

    int CountOpen() const { return int(m_pads.size()); }

private:
    struct Pad {
        void* pcontroller = nullptr;
        float xStick = 0.0f; // after the dead zone, y upward
        float yStick = 0.0f;
        int flickY = 0; // +1 pushed up, -1 pushed down, 0 in between
        bool fTriggerLeft = false;
        bool fTriggerRight = false;
        short axisX = 0; // raw readings of the left stick
        short axisY = 0;
    };

    void Open(int deviceIndex);
    void Close(int instanceId);
    void StickMoved(Pad& pad);
    void TriggerMoved(bool& fPulled, short value, PadButton button);
    void Queue(const InputEvent& event) { m_queue.push_back(event); }

    std::map<int, Pad> m_pads; // by joystick instance id
    std::deque<InputEvent> m_queue;
    int m_idSteering = -1; // the controller whose stick moved last
};

// The d-pad held on any open controller, as a deflection: *px -1 left, +1
// right, *py +1 up, -1 down, 0 for neither (or both).
void HeldPadDirection(int* px, int* py);
