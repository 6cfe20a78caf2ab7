// SPDX-License-Identifier: MIT
#pragma once

// Game-controller buttons as the game and the menus see them. A trigger
// pulled well past half way counts as a press, and so does the left stick pushed
// well up or down (as kUp or kDown), so menus can be walked with either.
enum class PadButton {
    kA,
    kB,
    kStart,
    kShoulderLeft,
    kShoulderRight,
    kTriggerLeft,
    kTriggerRight,
    kUp,
    kDown,
    kLeft,
    kRight,
    kBack, // Back or Select
};

enum class InputKind {
    kNone, // answers no question
    kKeyDown,
    kKeyUp,
    kPointerMove,
    kButtonUp,
    kWheel,
    kFocusLost, // the window lost the keyboard focus or was minimised or hidden
    kPadButton,
    kPadStick,
};

// One input event as the platform hands it over: a plain value, worked out
// once when it arrives, so that nothing of the platform's own event is kept.
// Only the fields of its kind mean anything.
struct InputEvent {
    static constexpr int kMaxText = 32;

    static InputEvent PadButtonPress(PadButton button)
    {
        InputEvent event;
        event.kind = InputKind::kPadButton;
        event.padButton = button;
        return event;
    }
    static InputEvent PadStickMove(float x, float y)
    {
        InputEvent event;
        event.kind = InputKind::kPadStick;
        event.xStick = x;
        event.yStick = y;
        return event;
    }

    InputKind kind = InputKind::kNone;
    // Key press or release: its text as 16-bit characters (Shift applied,
    // other modifiers ignored), and the character the physical key types on
    // a US layout (a-z, 0-9), or 0 when it is another key or not known.
    unsigned short text[kMaxText] = {};
    int textLength = 0;
    unsigned short usKey = 0;
    // Pointer move or button release: view pixels, origin at the
    // bottom-left corner, y upward; the move's own movement as reported.
    int x = 0;
    int y = 0;
    int dx = 0;
    int dy = 0;
    int button = 0; // button release: 1 left, 2 right, 3 any other
    bool fWheelUp = false;
    PadButton padButton = PadButton::kA;
    // Left stick: each axis -1 to 1 (y upward), 0 inside its dead zone.
    float xStick = 0.0f;
    float yStick = 0.0f;
};
