// SPDX-License-Identifier: MIT
#include "platform/Gamepads.h"

#include "sys/Log.h"

#include <SDL.h>

#include <cmath>

namespace {

// Worn sticks rest a little off centre; inside this share nothing steers.
constexpr float kStickDeadZone = 0.15f;
// A stick pushed past this counts as one d-pad press; it must come back
// within the release share before it counts again.
constexpr float kFlickPress = 0.6f;
// Both shares apply to the deflection after dead-zone scaling, not the raw axis. Pushed straight
// up, 0.6 is reached at about 0.66 of the raw travel (0.15 + 0.6 * 0.85) and 0.3 at about 0.41.
constexpr float kFlickRelease = 0.3f;
// Triggers: a pull well past half way is a press, letting go below a third
// ends it; a trigger read as half pulled at rest does not count.
constexpr short kTriggerPress = 20000;
constexpr short kTriggerRelease = 10000;

SDL_GameController* Controller(void* p) { return static_cast<SDL_GameController*>(p); }

// On false *pbutton is left unset, so a caller must test the result before reading it.
bool PadButtonFor(Uint8 button, PadButton* pbutton)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        *pbutton = PadButton::kA;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        *pbutton = PadButton::kB;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        *pbutton = PadButton::kStart;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        *pbutton = PadButton::kShoulderLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        *pbutton = PadButton::kShoulderRight;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        *pbutton = PadButton::kUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        *pbutton = PadButton::kDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        *pbutton = PadButton::kLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        *pbutton = PadButton::kRight;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        *pbutton = PadButton::kBack;
        return true;
    default:
        return false;
    }
}

// The negative half of a 16-bit axis is one step longer, so each half has its own divisor: -32768
// gives exactly -1 and 32767 exactly 1.
float AxisShare(short value) { return value < 0 ? value / 32768.0f : value / 32767.0f; }

} // namespace

// SDL's controller subsystem must still be up here, since the handles are closed through it.
Gamepads::~Gamepads()
{
    for (auto& entry : m_pads)
        SDL_GameControllerClose(Controller(entry.second.pcontroller));
}

// Hands out one event per call, oldest first. A single SDL event can queue two (a stick move and a
// flick), so call it until it returns false, which leaves *pevent untouched.
bool Gamepads::TakeEvent(InputEvent* pevent)
{
    if (m_queue.empty())
        return false;
    *pevent = m_queue.front();
    m_queue.pop_front();
    return true;
}

void Gamepads::Open(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller)
        return;
    // Device indices shift as controllers come and go; the instance id stays with one connection,
    // and later events carry it, so it is the map's key.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (m_pads.count(id)) {
        SDL_GameControllerClose(controller); // already ours; SDL counts opens
        return;
    }
    m_pads[id].pcontroller = controller;
    const char* name = SDL_GameControllerName(controller);
    LogLine("Game controller connected: %s", name ? name : "(unnamed)");
}

void Gamepads::Close(int instanceId)
{
    auto it = m_pads.find(instanceId);
    if (it == m_pads.end())
        return;
    // Read before the erase below, which invalidates the iterator.
    const bool fStickHeld = it->second.xStick != 0.0f || it->second.yStick != 0.0f;
    SDL_GameControllerClose(Controller(it->second.pcontroller));
    m_pads.erase(it);
    LogLine("Game controller disconnected");
    // A stick held as the controller left must not keep the ship turning.
    if (instanceId == m_idSteering && fStickHeld) {
        m_idSteering = -1;
        Queue(InputEvent::PadStickMove(0.0f, 0.0f));
    }
}

// Recomputes the deflection from both stored axes, then queues a move if it changed and a press if
// it counts as a flick.
void Gamepads::StickMoved(Pad& pad)
{
    float x = AxisShare(pad.axisX);
    float y = -AxisShare(pad.axisY); // SDL counts down, the game up
    // Length is taken over both axes, so the dead zone is round and scaling keeps the stick's
    // direction. A raw length of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5; a corner beyond length
    // 1 is capped at 1.
    const float length = std::sqrt(x * x + y * y);
    if (length < kStickDeadZone) {
        x = y = 0.0f;
    } else {
        // From the dead zone's edge the deflection grows from 0 again.
        const float scale = std::fmin(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone)) / length;
        x *= scale;
        y *= scale;
    }
    // Jitter inside the dead zone stays (0, 0) and queues nothing.
    if (x != pad.xStick || y != pad.yStick) {
        pad.xStick = x;
        pad.yStick = y;
        Queue(InputEvent::PadStickMove(x, y));
    }
    if (pad.flickY == 0 && std::fabs(y) >= kFlickPress) {
        pad.flickY = y > 0 ? 1 : -1;
        Queue(InputEvent::PadButtonPress(y > 0 ? PadButton::kUp : PadButton::kDown));
    } else if (pad.flickY != 0 && std::fabs(y) <= kFlickRelease) {
        pad.flickY = 0;
    }
}

// fPulled is the pad's own latch for this trigger. Readings of 21000, 15000, 20500 queue one
// press; another needs a reading of 10000 or less first. Letting go queues no event.
void Gamepads::TriggerMoved(bool& fPulled, short value, PadButton button)
{
    if (!fPulled && value >= kTriggerPress) {
        fPulled = true;
        Queue(InputEvent::PadButtonPress(button));
    } else if (fPulled && value <= kTriggerRelease) {
        fPulled = false;
    }
}

// True means the event was a controller's and is used up, even if it queued nothing.
bool Gamepads::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device this is a device index; in the other controller events it is an
        // instance id.
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        Close(event.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN: {
        PadButton button;
        if (m_pads.count(event.cbutton.which) && PadButtonFor(event.cbutton.button, &button))
            Queue(InputEvent::PadButtonPress(button));
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = m_pads.find(event.caxis.which);
        if (it == m_pads.end())
            return true;
        Pad& pad = it->second;
        switch (event.caxis.axis) {
        // SDL reports one axis per event; the pad keeps the other's last value.
        case SDL_CONTROLLER_AXIS_LEFTX:
        case SDL_CONTROLLER_AXIS_LEFTY:
            (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad.axisX : pad.axisY) = event.caxis.value;
            m_idSteering = it->first;
            StickMoved(pad);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            TriggerMoved(pad.fTriggerLeft, event.caxis.value, PadButton::kTriggerLeft);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            TriggerMoved(pad.fTriggerRight, event.caxis.value, PadButton::kTriggerRight);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
        return true;
    default:
        return false;
    }
}

// Polls the buttons' present state instead of using the queue. Pads are summed and then cut to -1,
// 0 or 1: two holding right give 2, so 1, while left on one and right on another cancel to 0. Up
// is positive.
void HeldPadDirection(int* px, int* py)
{
    *px = 0;
    *py = 0;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i))
            continue;
        // Only the controllers Gamepads opened are found here.
        SDL_GameController* pcontroller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pcontroller == nullptr)
            continue;
        *px += SDL_GameControllerGetButton(pcontroller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
               SDL_GameControllerGetButton(pcontroller, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        *py += SDL_GameControllerGetButton(pcontroller, SDL_CONTROLLER_BUTTON_DPAD_UP) -
               SDL_GameControllerGetButton(pcontroller, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    *px = *px > 0 ? 1 : *px < 0 ? -1 : 0;
    *py = *py > 0 ? 1 : *py < 0 ? -1 : 0;
}
