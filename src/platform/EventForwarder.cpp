// SPDX-License-Identifier: MIT
#include "platform/EventForwarder.h"

#include "platform/Keyboard.h"
#include "sys/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool IsModifierSymbol(SDL_Keycode sym)
{
    return (sym >= SDLK_LCTRL && sym <= SDLK_RGUI) || sym == SDLK_MODE || sym == SDLK_CAPSLOCK;
}

// Caps Lock is not Shift: it must not change the key a letter gives, or the
// throttle keys stop working while it is on. Undoes its case change for the
// letters it affects (ASCII and Latin-1) in UTF-8 text.
void UndoCapsLock(char* text)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    for (; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) {
            *p ^= 0x20;
        } else if (*p == 0xC3 && p[1] != 0) {
            unsigned char& second = p[1];
            bool fLetter = (second >= 0x80 && second <= 0x9E && second != 0x97) ||
                           (second >= 0xA0 && second <= 0xBE && second != 0xB7);
            if (fLetter)
                second ^= 0x20;
            ++p;
        }
    }
}

// Decodes UTF-8 into 16-bit characters (a character beyond the 16-bit range
// becomes its surrogate pair); stops at the first malformed sequence.
int DecodeUtf8ToUnits(const char* sz, unsigned short* out, int maxOut)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sz);
    int count = 0;
    while (*p && count < maxOut) {
        unsigned code = 0;
        const int length = DecodeUtf8(p, &code);
        if (length == 0)
            break;
        unsigned short units[2];
        const int unitCount = ToUtf16Units(code, units);
        if (count + unitCount > maxOut)
            break;
        for (int i = 0; i < unitCount; ++i)
            out[count++] = units[i];
        p += length;
    }
    return count;
}

void ToViewPixels(const InputView& view, int xWindow, int yWindow, InputEvent* pevent)
{
    // SDL counts rows from the top; the game counts them from the bottom.
    // Worked in 64 bits and kept to a sane range: a forged event's coordinates
    // must not overflow.
    const long long kLimit = 1 << 30;
    const long long yUpWide =
        std::clamp<long long>(static_cast<long long>(view.windowHeight) - 1 - yWindow, -kLimit, kLimit);
    const int yUp = static_cast<int>(yUpWide);
    if (view.windowWidth <= 0 || view.windowHeight <= 0 ||
        (view.drawableWidth == view.windowWidth && view.drawableHeight == view.windowHeight)) {
        pevent->x = xWindow;
        pevent->y = yUp;
        return;
    }
    const double scaleX = static_cast<double>(view.drawableWidth) / view.windowWidth;
    const double scaleY = static_cast<double>(view.drawableHeight) / view.windowHeight;
    const double limit = static_cast<double>(kLimit);
    pevent->x = static_cast<int>(std::clamp(std::trunc(xWindow * scaleX), -limit, limit));
    pevent->y = static_cast<int>(std::clamp(std::trunc(yUp * scaleY), -limit, limit));
}

bool IsWheelUp(const SDL_MouseWheelEvent& wheel)
{
    float dx = wheel.preciseX;
    float dy = wheel.preciseY;
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
    }
    return dx > 0.0f || dy > 0.0f;
}

} // namespace

bool EventForwarder::Forward(const SDL_Event& event, const InputView& view, InputEvent* pevent)
{
    *pevent = InputEvent();
    if (m_gamepads.Handle(event))
        return m_gamepads.TakeEvent(pevent);
    switch (event.type) {
    case SDL_WINDOWEVENT: {
        const Uint8 what = event.window.event;
        if (what != SDL_WINDOWEVENT_FOCUS_LOST && what != SDL_WINDOWEVENT_MINIMIZED && what != SDL_WINDOWEVENT_HIDDEN)
            return false;
        pevent->kind = InputKind::kFocusLost;
        return true;
    }
    case SDL_KEYDOWN: {
        SDL_Keycode sym = event.key.keysym.sym;
        unsigned modifiers = event.key.keysym.mod;
        m_fCapsLock = (modifiers & KMOD_CAPS) != 0;
        bool fTextSuppressed = (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
        unsigned short keyChar = KeyCharacterForSymbol(sym, modifiers, fTextSuppressed);
        if (keyChar != 0) {
            // Space and Alt+letter also send text; the key press already counted.
            m_fDropText = true;
            m_textKeyScancode = 0;
            pevent->kind = InputKind::kKeyDown;
            pevent->text[0] = keyChar;
            pevent->textLength = 1;
            pevent->usKey = UsKeyForScancode(event.key.keysym.scancode);
            return true;
        }
        if (!IsModifierSymbol(sym)) {
            m_fDropText = false; // its character, if any, comes with the text input
            m_textKeyScancode = event.key.keysym.scancode;
        }
        return false;
    }
    case SDL_TEXTINPUT: {
        if (m_fDropText) {
            m_fDropText = false;
            return false;
        }
        if (event.text.text[0] == '\0')
            return false;
        char text[sizeof event.text.text];
        std::memcpy(text, event.text.text, sizeof text);
        text[sizeof text - 1] = '\0';
        if (m_fCapsLock)
            UndoCapsLock(text);
        pevent->kind = InputKind::kKeyDown;
        pevent->textLength = DecodeUtf8ToUnits(text, pevent->text, InputEvent::kMaxText);
        // Text typed without a key press (an input method) has no key.
        pevent->usKey = UsKeyForScancode(m_textKeyScancode);
        m_textKeyScancode = 0;
        return true;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.state != 0)
            return false; // drags do not steer
        pevent->kind = InputKind::kPointerMove;
        pevent->dx = event.motion.xrel;
        pevent->dy = event.motion.yrel;
        ToViewPixels(view, event.motion.x, event.motion.y, pevent);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return false;
        pevent->kind = InputKind::kButtonUp;
        pevent->button = 1;
        ToViewPixels(view, event.button.x, event.button.y, pevent);
        return true;
    case SDL_MOUSEWHEEL:
        pevent->kind = InputKind::kWheel;
        pevent->fWheelUp = IsWheelUp(event.wheel);
        return true;
    default:
        return false;
    }
}
