// SPDX-License-Identifier: MIT
#include "platform/EventForwarder.h"

#include <SDL.h>

namespace {

struct SpecialKey {
    SDL_Keycode sym;
    unsigned short keyChar;
};

// Codes from 0xF700 follow the key-name table the menus show.
const SpecialKey kSpecialKeys[] = {
    {SDLK_ESCAPE, 0x1B},        {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},        {SDLK_RETURN2, 0x0D},
    {SDLK_KP_ENTER, 0x03},      {SDLK_SPACE, 0x20},        {SDLK_BACKSPACE, 0x7F},     {SDLK_UP, 0xF700},
    {SDLK_DOWN, 0xF701},        {SDLK_LEFT, 0xF702},       {SDLK_RIGHT, 0xF703},       {SDLK_F1, 0xF704},
    {SDLK_F2, 0xF705},          {SDLK_F3, 0xF706},         {SDLK_F4, 0xF707},          {SDLK_F5, 0xF708},
    {SDLK_F6, 0xF709},          {SDLK_F7, 0xF70A},         {SDLK_F8, 0xF70B},          {SDLK_F9, 0xF70C},
    {SDLK_F10, 0xF70D},         {SDLK_F11, 0xF70E},        {SDLK_F12, 0xF70F},         {SDLK_F13, 0xF710},
    {SDLK_F14, 0xF711},         {SDLK_F15, 0xF712},        {SDLK_INSERT, 0xF727},      {SDLK_DELETE, 0xF728},
    {SDLK_HOME, 0xF729},        {SDLK_END, 0xF72B},        {SDLK_PAGEUP, 0xF72C},      {SDLK_PAGEDOWN, 0xF72D},
    {SDLK_PRINTSCREEN, 0xF72E}, {SDLK_SCROLLLOCK, 0xF72F}, {SDLK_PAUSE, 0xF730},       {SDLK_SYSREQ, 0xF731},
    {SDLK_STOP, 0xF734},        {SDLK_MENU, 0xF735},       {SDLK_APPLICATION, 0xF735}, {SDLK_NUMLOCKCLEAR, 0xF739},
    {SDLK_CLEAR, 0xF73A},       {SDLK_KP_CLEAR, 0xF73A},   {SDLK_HELP, 0xF746},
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
    switch (event.type) {
    case SDL_KEYDOWN: {
        SDL_Keycode sym = event.key.keysym.sym;
        unsigned modifiers = event.key.keysym.mod;
        m_fCapsLock = (modifiers & KMOD_CAPS) != 0;
        bool fTextSuppressed = (modifiers & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0;
        unsigned short keyChar = KeyCharacterForSymbol(sym, modifiers, fTextSuppressed);
        if (keyChar != 0) {
            // Space and Alt+letter also send text; the key press already counted.
            m_fDropText = true;
            return new GameEventSDL(event, keyChar, view);
        }
        if (!IsModifierSymbol(sym))
            m_fDropText = false; // its character, if any, comes with the text input
        return nullptr;
    }
    case SDL_TEXTINPUT:
        if (m_fDropText) {
            m_fDropText = false;
            return nullptr;
        }
        if (event.text.text[0] == '\0')
            return nullptr;
        if (m_fCapsLock) {
            SDL_Event uncapped = event;
            UndoCapsLock(uncapped.text.text);
            return new GameEventSDL(uncapped, 0, view);
        }
        return new GameEventSDL(event, 0, view);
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
