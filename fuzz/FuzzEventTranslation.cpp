// SPDX-License-Identifier: MIT
// SDL events as the platform hands them over, with any field values, through
// the forwarder that decides what reaches the game and fills in the input
// event it is handed (key text, view pixels, wheel). Input: one byte choosing
// the event kind, four 16-bit view sizes, then the event's bytes after its
// type.
#include "platform/EventForwarder.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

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
        InputView view;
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
        // And gives only scancodes of its own enumeration.
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            Uint32 raw = 0;
            std::memcpy(&raw, &event.key.keysym.scancode, sizeof raw);
            event.key.keysym.scancode = SDL_Scancode(raw % SDL_NUM_SCANCODES);
        }

        InputEvent input;
        for (bool fInput = forwarder.Forward(event, view, &input); fInput; fInput = forwarder.TakePending(&input))
            if (input.textLength < 0 || input.textLength > InputEvent::kMaxText)
                __builtin_trap(); // more text than the value holds
    }
    return 0;
}
