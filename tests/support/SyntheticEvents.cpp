// SPDX-License-Identifier: MIT
#include "support/SyntheticEvents.h"

namespace {

// The US key of a character as the platform names it: lower case, and only
// for the keys whose place is fixed (a-z, 0-9).
unsigned short UsKey(unsigned short c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned short>(c - 'A' + 'a');
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : 0;
}

InputEvent MakeKeyEvent(InputKind kind, unsigned short keyChar, unsigned short usKeyChar)
{
    InputEvent event;
    event.kind = kind;
    // A key that gives no character carries no text, as the platform's.
    event.text[0] = keyChar;
    event.textLength = keyChar != 0 ? 1 : 0;
    event.usKey = UsKey(usKeyChar);
    return event;
}

} // namespace

InputEvent MakeKeyPressEvent(unsigned short keyChar) { return MakeKeyEvent(InputKind::kKeyDown, keyChar, keyChar); }

InputEvent MakeKeyPressEvent(unsigned short keyChar, unsigned short usKeyChar)
{
    return MakeKeyEvent(InputKind::kKeyDown, keyChar, usKeyChar);
}

InputEvent MakeKeyReleaseEvent(unsigned short keyChar) { return MakeKeyEvent(InputKind::kKeyUp, keyChar, keyChar); }

InputEvent MakePointerMoveEvent(int x, int y, int dx, int dy)
{
    InputEvent event;
    event.kind = InputKind::kPointerMove;
    event.x = x;
    event.y = y;
    event.dx = dx;
    event.dy = dy;
    return event;
}

InputEvent MakeButtonReleaseEvent(int x, int y, int button)
{
    InputEvent event;
    event.kind = InputKind::kButtonUp;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

InputEvent MakeScrollWheelEvent(float dx, float dy)
{
    InputEvent event;
    event.kind = InputKind::kWheel;
    event.fWheelUp = dx > 0.0f || dy > 0.0f;
    return event;
}
