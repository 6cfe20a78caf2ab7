// SPDX-License-Identifier: MIT
#include "platform/GameEventSDL.h"

#include "platform/Utf8.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Decodes UTF-8 into 16-bit characters (a character beyond the 16-bit range
// becomes its surrogate pair); stops at the first malformed sequence.
int DecodeUtf8ToUnits(const char* sz, unsigned short* out, int maxOut)
{
    // The output gets no terminator; the returned count alone tells how many units were written.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sz);
    int count = 0;
    while (*p && count < maxOut) {
        unsigned code = 0;
        const int length = DecodeUtf8(p, &code);
        // A zero length would leave p where it is and loop for ever; what was decoded before it is
        // kept.
        if (length == 0)
            break;
        unsigned short units[2];
        const int unitCount = ToUtf16Units(code, units);
        // A surrogate pair is never split: with room for one unit left, it is dropped whole and
        // decoding ends.
        if (count + unitCount > maxOut)
            break;
        for (int i = 0; i < unitCount; ++i)
            out[count++] = units[i];
        p += length;
    }
    return count;
}

// The scancode of the key that types c on a US layout; SDL_SCANCODE_UNKNOWN
// for a character that has no such fixed key here.
SDL_Scancode UsScancode(unsigned short c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'A'));
    // SDL numbers the digit keys 1 to 9 and then 0, so zero cannot share this offset.
    if (c >= '1' && c <= '9')
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (c - '1'));
    if (c == '0')
        return SDL_SCANCODE_0;
    return SDL_SCANCODE_UNKNOWN;
}

} // namespace

// Goes from c to its US key and back through the current layout: on AZERTY, q gives a. SDL's key
// symbols ignore Shift, so an upper-case letter comes back in lower case.
unsigned short KeyCharacterAtUsPosition(unsigned short c)
{
    const SDL_Scancode scancode = UsScancode(c);
    if (scancode == SDL_SCANCODE_UNKNOWN)
        return c;
    const SDL_Keycode sym = SDL_GetKeyFromScancode(scancode);
    // Symbols with the mask bit name keys without a character, such as arrows. These, control
    // codes and symbols too wide for 16 bits fall back to c.
    if ((sym & SDLK_SCANCODE_MASK) != 0 || sym < 0x20 || sym == 0x7F || sym > 0xFFFF)
        return c;
    return static_cast<unsigned short>(sym);
}

// Keeps its own copy of the event, freed by the destructor, so the caller's may be reused at once.
GameEventSDL::GameEventSDL(const SDL_Event& event, unsigned short keyChar, const GameEventView& view)
    : m_pevent(new SDL_Event(event)),
      m_keyChar(keyChar),
      m_view(view)
{}

GameEventSDL::~GameEventSDL() { delete m_pevent; }

bool GameEventSDL::IsKey() const { return IsKeyDown() || IsKeyUp(); }

// Typed text counts as a press too, so the key tests below work on both kinds of event.
bool GameEventSDL::IsKeyDown() const { return m_pevent->type == SDL_KEYDOWN || m_pevent->type == SDL_TEXTINPUT; }

bool GameEventSDL::IsKeyUp() const { return m_pevent->type == SDL_KEYUP; }

// The buffer must hold kMaxText units. A text event can fill several; a press or release gives at
// most the one character passed to the constructor, where 0 means none.
int GameEventSDL::KeyText(unsigned short* text) const
{
    if (m_pevent->type == SDL_TEXTINPUT)
        return DecodeUtf8ToUnits(m_pevent->text.text, text, kMaxText);
    if ((m_pevent->type == SDL_KEYDOWN || m_pevent->type == SDL_KEYUP) && m_keyChar != 0) {
        text[0] = m_keyChar;
        return 1;
    }
    return 0;
}

// Matches when c is anywhere in the text, while the 16-bit overload wants it to be the whole text.
// The cast to unsigned char lets byte 0xE9 match U+00E9 even where char is signed.
bool GameEventSDL::IsKey(char c) const
{
    if (!IsKey() || c == '\0')
        return false;
    unsigned short text[kMaxText];
    int count = KeyText(text);
    // The 8-bit form keeps the characters that fit in one byte (Latin-1).
    for (int i = 0; i < count; ++i)
        if (text[i] <= 0xFF && text[i] == static_cast<unsigned char>(c))
            return true;
    return false;
}

bool GameEventSDL::IsKey(unsigned short c) const
{
    if (!IsKey())
        return false;
    unsigned short text[kMaxText];
    return KeyText(text) == 1 && text[0] == c;
}

// Letters and digits are compared by physical key, other characters by what was typed.
bool GameEventSDL::IsKeyAtUsPosition(unsigned short c) const
{
    const SDL_Scancode wanted = UsScancode(c);
    if (wanted == SDL_SCANCODE_UNKNOWN)
        return IsKey(c);
    int scancode = SDL_SCANCODE_UNKNOWN;
    // SDL's text event names no key, so its scancode comes from the stored member.
    if (m_pevent->type == SDL_TEXTINPUT)
        scancode = m_textKeyScancode;
    else if (m_pevent->type == SDL_KEYDOWN || m_pevent->type == SDL_KEYUP)
        scancode = m_pevent->key.keysym.scancode;
    unsigned short text[kMaxText];
    if (scancode != wanted || KeyText(text) != 1)
        return false;
    // Shift makes another key of it, as with characters: w is not W.
    const auto isUpper = [](unsigned short ch) { return ch >= 'A' && ch <= 'Z'; };
    // On AZERTY the key at US W types z: z matches w, and Z matches W. For digits only an
    // upper-case letter fails, so the & typed at US 1 matches 1.
    return isUpper(text[0]) == isUpper(c);
}

unsigned short GameEventSDL::GetUniChar() const
{
    unsigned short text[kMaxText];
    // For a surrogate pair this is only its first half.
    return KeyText(text) > 0 ? text[0] : 0;
}

void GameEventSDL::ToViewPixels(int xWindow, int yWindow, int& x, int& y) const
{
    // SDL counts rows from the top; the game counts them from the bottom.
    // Worked in 64 bits and kept to a sane range: a forged event's coordinates
    // must not overflow.
    const long long kLimit = 1 << 30;
    // In a window 768 high, row 0 becomes 767 and row 767 becomes 0.
    const long long yUpWide =
        std::clamp<long long>(static_cast<long long>(m_view.windowHeight) - 1 - yWindow, -kLimit, kLimit);
    int yUp = static_cast<int>(yUpWide);
    // An empty window size must leave here, before the divisions below; equal sizes need no
    // scaling.
    if (m_view.windowWidth <= 0 || m_view.windowHeight <= 0 ||
        (m_view.drawableWidth == m_view.windowWidth && m_view.drawableHeight == m_view.windowHeight)) {
        x = xWindow;
        y = yUp;
        return;
    }
    // With a 1024 x 768 window and a 2048 x 1536 drawable, window point (100, 0) becomes (200,
    // 1534).
    double scaleX = static_cast<double>(m_view.drawableWidth) / m_view.windowWidth;
    double scaleY = static_cast<double>(m_view.drawableHeight) / m_view.windowHeight;
    const double limit = static_cast<double>(kLimit);
    // Clamped before the cast, since converting a double outside int's range is undefined.
    x = static_cast<int>(std::clamp(std::trunc(xWindow * scaleX), -limit, limit));
    y = static_cast<int>(std::clamp(std::trunc(yUp * scaleY), -limit, limit));
}

bool GameEventSDL::IsMouseMove(int& dx, int& dy, int& x, int& y) const
{
    // For other events x and y are left untouched; only the deltas are zeroed.
    if (m_pevent->type != SDL_MOUSEMOTION) {
        dx = dy = 0;
        return false;
    }
    // The deltas stay in SDL's window units with y growing downwards, unlike the position, which
    // is flipped and scaled.
    dx = m_pevent->motion.xrel;
    dy = m_pevent->motion.yrel;
    ToViewPixels(m_pevent->motion.x, m_pevent->motion.y, x, y);
    return true;
}

bool GameEventSDL::IsMouseUp(int& x, int& y, int& button) const
{
    if (m_pevent->type == SDL_MOUSEBUTTONUP &&
        (m_pevent->button.button == SDL_BUTTON_LEFT || m_pevent->button.button == SDL_BUTTON_RIGHT)) {
        // The right button is 2 here, though SDL numbers it 3.
        button = m_pevent->button.button == SDL_BUTTON_LEFT ? 1 : 2;
        ToViewPixels(m_pevent->button.x, m_pevent->button.y, x, y);
        return true;
    }
    x = y = 0;
    button = -1;
    return false;
}

bool GameEventSDL::IsScrollWheel(bool& up) const
{
    if (m_pevent->type != SDL_MOUSEWHEEL)
        return false;
    float dx = m_pevent->wheel.preciseX;
    float dy = m_pevent->wheel.preciseY;
    // Flipped scrolling reports both axes negated; this turns them back.
    if (m_pevent->wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        dx = -dx;
        dy = -dy;
    }
    // Either axis suffices, so dx 1 with dy -3 still counts as up. No movement at all gives false
    // in up, yet the event is still a wheel event.
    up = dx > 0.0f || dy > 0.0f;
    return true;
}

bool GameEventSDL::IsFocusLost() const
{
    if (m_pevent->type != SDL_WINDOWEVENT)
        return false;
    const Uint8 what = m_pevent->window.event;
    return what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_MINIMIZED || what == SDL_WINDOWEVENT_HIDDEN;
}

bool GameEventSDL::IsPadButton(PadButton& button) const
{
    // A negative value marks an event without a pad button; button is then left as it was.
    if (m_padButton < 0)
        return false;
    button = static_cast<PadButton>(m_padButton);
    return true;
}

bool GameEventSDL::IsPadStick(float& x, float& y) const
{
    if (!m_fPadStick)
        return false;
    x = m_xStick;
    y = m_yStick;
    return true;
}

namespace {

// Controller events carry no position, so they need no view.
GameEventSDL* NewEventOfType(Uint32 type)
{
    SDL_Event event;
    // Clears the whole union, so that no field is read uninitialised when the event is copied or
    // queried.
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return new GameEventSDL(event, 0, GameEventView{0, 0, 0, 0});
}

} // namespace

// The caller owns the returned event. The button travels in m_padButton, not in SDL's own fields,
// which stay zero.
GameEventSDL* GameEventSDL::NewPadButton(PadButton button)
{
    GameEventSDL* pevent = NewEventOfType(SDL_CONTROLLERBUTTONDOWN);
    pevent->m_padButton = static_cast<int>(button);
    return pevent;
}

GameEventSDL* GameEventSDL::NewPadStick(float x, float y)
{
    GameEventSDL* pevent = NewEventOfType(SDL_CONTROLLERAXISMOTION);
    // The flag is needed because a centred stick at (0, 0) is a valid position that could not
    // itself mark the event.
    pevent->m_fPadStick = true;
    pevent->m_xStick = x;
    pevent->m_yStick = y;
    return pevent;
}
