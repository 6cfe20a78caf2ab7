// SPDX-License-Identifier: MIT
#include "platform/Keyboard.h"

#include "sys/KeyCodes.h"

#include <SDL.h>

namespace {

// Translates between SDL key symbols, physical key positions and the game's 16-bit key characters.
// One table of special keys works in both directions: KeyCharacterForSymbol searches it by symbol,
// IsKeyCharacterHeld by character, and two parallel strings do the same for shifted digits and
// punctuation. The position functions rest on SDL scancodes, which name a physical key whatever
// the layout. Nothing is cached, so layout and key state are asked of SDL at each call.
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
// Must stay index for index with kUnshifted: '2' and '@' both stand at index 2. Letters are absent
// because their case is worked out by arithmetic.
const char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";

bool IsPrintableSymbol(SDL_Keycode sym)
{
    // SDL sets the mask bit on symbols that stand for no character; the upper bound lets callers
    // narrow the symbol to 16 bits without loss.
    return (sym & SDLK_SCANCODE_MASK) == 0 && sym >= 0x20 && sym != 0x7F && sym <= 0xFFFF;
}

// The scancode of the key that types c on a US layout; SDL_SCANCODE_UNKNOWN
// for a character that has no such fixed key here.
SDL_Scancode UsScancode(unsigned short c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
    if (c >= '1' && c <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot come from the offset above.
    if (c == '0')
        return SDL_SCANCODE_0;
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace

unsigned short KeyCharacterForSymbol(int sym, unsigned modifiers, bool fByKeySymbol)
{
    // Menus walk backwards with it, so it must differ from a plain Tab.
    if (sym == SDLK_TAB && (modifiers & KMOD_SHIFT))
        return KeyCode::kBackTab;
    // Searched before fByKeySymbol is looked at, so special keys give their character whatever the
    // flag says.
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
    // A symbol without a pair in the strings, such as an accented letter, comes back unshifted.
    return static_cast<unsigned short>(sym);
}

bool IsKeyCharacterHeld(unsigned short keyChar)
{
    SDL_Keycode sym = 0;
    // The first match wins, so the order of entries sharing a character decides which key is asked
    // about: for kReturn it is SDLK_RETURN.
    for (const SpecialKey& key : kSpecialKeys)
        if (key.keyChar == keyChar) {
            sym = key.sym;
            break;
        }
    if (sym == 0 && keyChar >= 0x20 && keyChar < 0xF700) {
        // A key bound with Shift held is the same key unshifted.
        sym = keyChar >= 'A' && keyChar <= 'Z' ? keyChar - 'A' + 'a' : keyChar;
        // Undoes Shift on punctuation: '@' is found at index 2 and becomes '2', the symbol SDL
        // knows the key by.
        for (int i = 0; kShifted[i]; ++i)
            if (static_cast<unsigned char>(kShifted[i]) == keyChar)
                sym = static_cast<unsigned char>(kUnshifted[i]);
    }
    if (sym == 0)
        return false;
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(sym);
    int count = 0;
    const Uint8* pstate = SDL_GetKeyboardState(&count);
    // The scancode is checked against the array's length before it is used as an index.
    return scancode != SDL_SCANCODE_UNKNOWN && pstate != nullptr && scancode < count && pstate[scancode] != 0;
}

unsigned short KeyCharacterAtUsPosition(unsigned short c)
{
    const SDL_Scancode scancode = UsScancode(c);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return c;
    // On a French AZERTY layout 'q' gives 'a' here, since that key sits in the US Q position.
    const SDL_Keycode sym = SDL_GetKeyFromScancode(scancode);
    if ((sym & SDLK_SCANCODE_MASK) != 0 || sym < 0x20 || sym == 0x7F || sym > 0xFFFF)
        return c;
    return static_cast<unsigned short>(sym);
}

unsigned short UsKeyForScancode(int scancode)
{
    // The reverse of UsScancode, giving lower case only: SDL_SCANCODE_A + 2 becomes 'c'. No layout
    // is consulted.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<unsigned short>('a' + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<unsigned short>('1' + (scancode - SDL_SCANCODE_1));
    return scancode == SDL_SCANCODE_0 ? '0' : 0;
}
