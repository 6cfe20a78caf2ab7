// SPDX-License-Identifier: MIT
#include "platform/EventForwarder.h"

#include "platform/KeyCodes.h"

#include <SDL.h>

namespace {

struct SpecialKey {
    SDL_Keycode sym;
    unsigned short keyChar;
};

// Keys that type no text, by the code the game knows them by.
const SpecialKey kSpecialKeys[] = {
    {SDLK_ESCAPE, KeyCode::kEscape},
    {SDLK_TAB, KeyCode::kTab},
    {SDLK_RETURN, KeyCode::kReturn},
    {SDLK_RETURN2, KeyCode::kReturn},
    {SDLK_KP_ENTER, KeyCode::kEnter},
    {SDLK_SPACE, KeyCode::kSpace},
    {SDLK_BACKSPACE, KeyCode::kBackspace},
    {SDLK_UP, KeyCode::kUpArrow},
    {SDLK_DOWN, KeyCode::kDownArrow},
    {SDLK_LEFT, KeyCode::kLeftArrow},
    {SDLK_RIGHT, KeyCode::kRightArrow},
    {SDLK_F1, KeyCode::kF1},
    {SDLK_F2, KeyCode::kF2},
    {SDLK_F3, KeyCode::kF3},
    {SDLK_F4, KeyCode::kF4},
    {SDLK_F5, KeyCode::kF5},
    {SDLK_F6, KeyCode::kF6},
    {SDLK_F7, KeyCode::kF7},
    {SDLK_F8, KeyCode::kF8},
    {SDLK_F9, KeyCode::kF9},
    {SDLK_F10, KeyCode::kF10},
    {SDLK_F11, KeyCode::kF11},
    {SDLK_F12, KeyCode::kF12},
    {SDLK_F13, KeyCode::kF13},
    {SDLK_F14, KeyCode::kF14},
    {SDLK_F15, KeyCode::kF15},
    {SDLK_INSERT, KeyCode::kInsert},
    {SDLK_DELETE, KeyCode::kDelete},
    {SDLK_HOME, KeyCode::kHome},
    {SDLK_END, KeyCode::kEnd},
    {SDLK_PAGEUP, KeyCode::kPageUp},
    {SDLK_PAGEDOWN, KeyCode::kPageDown},
    {SDLK_PRINTSCREEN, KeyCode::kPrintScreen},
    {SDLK_SCROLLLOCK, KeyCode::kScrollLock},
    {SDLK_PAUSE, KeyCode::kPause},
    {SDLK_SYSREQ, KeyCode::kSysReq},
    {SDLK_STOP, KeyCode::kStop},
    {SDLK_MENU, KeyCode::kMenu},
    {SDLK_APPLICATION, KeyCode::kMenu},
    {SDLK_NUMLOCKCLEAR, KeyCode::kClearLine},
    {SDLK_CLEAR, KeyCode::kClearDisplay},
    {SDLK_KP_CLEAR, KeyCode::kClearDisplay},
    {SDLK_HELP, KeyCode::kHelp},
};

// Shift on the keys of a US layout, for keys read by their symbol.
const char kUnshifted[] = "`1234567890-=[]\\;',./";
const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";

bool IsPrintableSymbol(SDL_Keycode sym)
{
    return (sym & SDLK_SCANCODE_MASK) == 0 && sym >= 0x20 && sym != 0x7F && sym <= 0xFFFF;
}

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

} // namespace

unsigned short KeyCharacterForSymbol(int sym, unsigned modifiers, bool fByKeySymbol)
{
    // Menus walk backwards with it, so it must differ from a plain Tab.
    if (sym == SDLK_TAB && (modifiers & KMOD_SHIFT))
        return KeyCode::kBackTab;
    for (const SpecialKey& key : kSpecialKeys)
        if (key.sym == sym)
            return key.keyChar;
    if (!fByKeySymbol || !IsPrintableSymbol(sym))
        return 0;
    if (!(modifiers & KMOD_SHIFT))
        return static_cast<unsigned short>(sym);
    if (sym >= 'a' && sym <= 'z')
        return static_cast<unsigned short>(sym - 'a' + 'A');
    for (int i = 0; kUnshifted[i]; ++i)
        if (kUnshifted[i] == sym)
            return static_cast<unsigned char>(kShifted[i]);
    return static_cast<unsigned short>(sym);
}

GameEventSDL* EventForwarder::Forward(const SDL_Event& event, const GameEventView& view)
{
    if (m_gamepads.Handle(event))
        return m_gamepads.TakeEvent();
    switch (event.type) {
    case SDL_WINDOWEVENT: {
        const Uint8 what = event.window.event;
        if (what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN)
            return new GameEventSDL(event, 0, view);
        return nullptr;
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
            return new GameEventSDL(event, keyChar, view);
        }
        if (!IsModifierSymbol(sym)) {
            m_fDropText = false; // its character, if any, comes with the text input
            m_textKeyScancode = event.key.keysym.scancode;
        }
        return nullptr;
    }
    case SDL_TEXTINPUT:
        if (m_fDropText) {
            m_fDropText = false;
            return nullptr;
        }
        if (event.text.text[0] == '\0')
            return nullptr;
        {
            SDL_Event text = event;
            if (m_fCapsLock)
                UndoCapsLock(text.text.text);
            GameEventSDL* pevent = new GameEventSDL(text, 0, view);
            // Text typed without a key press (an input method) has no key.
            pevent->SetTextKeyScancode(m_textKeyScancode);
            m_textKeyScancode = 0;
            return pevent;
        }
    case SDL_MOUSEMOTION:
        if (event.motion.state != 0)
            return nullptr; // drags do not steer
        return new GameEventSDL(event, 0, view);
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return nullptr;
        return new GameEventSDL(event, 0, view);
    case SDL_MOUSEWHEEL:
        return new GameEventSDL(event, 0, view);
    default:
        return nullptr;
    }
}
