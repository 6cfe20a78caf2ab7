// SPDX-License-Identifier: MIT
// SDL events as the platform hands them over, with any field values, through
// the forwarder that decides what reaches the game and the adapter that the
// game's GameEvent questions. Input: one byte choosing the event kind, four
// 16-bit view sizes, then the event's bytes after its type.
#include "platform/EventForwarder.h"
#include "platform/GameEventSDL.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

const Uint32 kEventTypes[] = {
    SDL_KEYDOWN,
    SDL_KEYUP,
    SDL_TEXTINPUT,
    SDL_TEXTEDITING,
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONDOWN,
    SDL_MOUSEBUTTONUP,
    SDL_MOUSEWHEEL,
    SDL_WINDOWEVENT,
    SDL_CONTROLLERBUTTONDOWN,
    SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERAXISMOTION,
    SDL_JOYAXISMOTION,
    SDL_QUIT,
};

int TakeSize(const uint8_t*& data, size_t& size)
{
    int value = 0;
    if (size >= 2) {
        value = data[0] | (data[1] << 8);
        data += 2;
        size -= 2;
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One forwarder across the input's events, as the game keeps one.
    EventForwarder forwarder;
    while (size >= 1) {
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        const Uint32 type = kEventTypes[data[0] % (sizeof kEventTypes / sizeof kEventTypes[0])];
        data++;
        size--;
        GameEventView view;
        view.windowWidth = TakeSize(data, size);
        view.windowHeight = TakeSize(data, size);
        view.drawableWidth = TakeSize(data, size);
        view.drawableHeight = TakeSize(data, size);
        const size_t body = sizeof event - sizeof event.type;
        const size_t taken = size < body ? size : body;
        std::memcpy(reinterpret_cast<unsigned char*>(&event) + sizeof event.type, data, taken);
        data += taken;
        size -= taken;
        event.type = type;
        // SDL always ends the text of its text events.
        event.text.text[sizeof event.text.text - 1] = '\0';
        if (type == SDL_TEXTEDITING)
            event.edit.text[sizeof event.edit.text - 1] = '\0';

        std::unique_ptr<GameEventSDL> forwarded(forwarder.Forward(event, view));
        if (!forwarded)
            continue;
        int dx = 0, dy = 0, x = 0, y = 0, button = 0;
        bool up = false;
        forwarded->IsKey();
        forwarded->IsKeyDown();
        forwarded->IsKeyUp();
        forwarded->IsKey('q');
        forwarded->IsKey(static_cast<unsigned short>(0x1B));
        forwarded->GetUniChar();
        forwarded->IsMouseMove(dx, dy, x, y);
        forwarded->IsMouseUp(x, y, button);
        forwarded->IsScrollWheel(up);
    }
    return 0;
}
