// SPDX-License-Identifier: MIT
#include "support/SyntheticEvents.h"

#include "platform/GameEventSDL.h"

#include <SDL.h>

#include <cstring>

namespace {

// Synthetic events live in a view large enough for any test position.
constexpr int kSyntheticViewSize = 1 << 16;
constexpr GameEventView kSyntheticView = {kSyntheticViewSize, kSyntheticViewSize, kSyntheticViewSize,
                                          kSyntheticViewSize};

SDL_Event Blank(Uint32 type)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

SDL_Scancode UsScancode(unsigned short c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<unsigned short>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= '1' && c <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    return c == '0' ? SDL_SCANCODE_0 : SDL_SCANCODE_UNKNOWN;
}

GameEventSDL* MakeKeyEvent(Uint32 type, unsigned short keyChar, unsigned short usKeyChar)
{
    SDL_Event event = Blank(type);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = UsScancode(usKeyChar);
    return new GameEventSDL(event, keyChar, kSyntheticView);
}

int WindowRowForViewRow(int y) { return kSyntheticView.windowHeight - 1 - y; }

} // namespace

GameEventSDL* MakeKeyPressEvent(unsigned short keyChar) { return MakeKeyEvent(SDL_KEYDOWN, keyChar, keyChar); }

GameEventSDL* MakeKeyPressEvent(unsigned short keyChar, unsigned short usKeyChar)
{
    return MakeKeyEvent(SDL_KEYDOWN, keyChar, usKeyChar);
}

GameEventSDL* MakeKeyReleaseEvent(unsigned short keyChar) { return MakeKeyEvent(SDL_KEYUP, keyChar, keyChar); }

GameEventSDL* MakePointerMoveEvent(int x, int y, int dx, int dy)
{
    SDL_Event event = Blank(SDL_MOUSEMOTION);
    event.motion.x = x;
    event.motion.y = WindowRowForViewRow(y);
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return new GameEventSDL(event, 0, kSyntheticView);
}

GameEventSDL* MakeButtonReleaseEvent(int x, int y, int button)
{
    SDL_Event event = Blank(SDL_MOUSEBUTTONUP);
    event.button.button = static_cast<Uint8>(button == 1   ? SDL_BUTTON_LEFT
                                             : button == 2 ? SDL_BUTTON_RIGHT
                                                           : SDL_BUTTON_MIDDLE);
    event.button.state = SDL_RELEASED;
    event.button.x = x;
    event.button.y = WindowRowForViewRow(y);
    return new GameEventSDL(event, 0, kSyntheticView);
}

GameEventSDL* MakeScrollWheelEvent(float dx, float dy)
{
    SDL_Event event = Blank(SDL_MOUSEWHEEL);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    event.wheel.preciseX = dx;
    event.wheel.preciseY = dy;
    event.wheel.x = static_cast<Sint32>(dx);
    event.wheel.y = static_cast<Sint32>(dy);
    return new GameEventSDL(event, 0, kSyntheticView);
}
