// SPDX-License-Identifier: MIT
#pragma once

// The platform adapter behind GameEvent. No SDL type shows here: the SDL
// event is held behind a pointer.

union SDL_Event;

// How window coordinates become view pixels: the window's logical size and
// its drawable size (larger on a HiDPI screen).
struct GameEventView {
    int windowWidth;
    int windowHeight;
    int drawableWidth;
    int drawableHeight;
};

// The character the current keyboard layout types (unshifted) on the
// physical key that types c (a-z, 0-9) on a US layout; c itself for any
// other c or where the layout types no character there.
unsigned short KeyCharacterAtUsPosition(unsigned short c);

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
};

class GameEventSDL {
public:
    // Copies the SDL event. keyChar is the key character the host worked out
    // for a key press or release (0 when the key gives none); a text-input
    // event carries its own text and counts as a key press.
    GameEventSDL(const SDL_Event& event, unsigned short keyChar, const GameEventView& view);
    ~GameEventSDL();
    GameEventSDL(const GameEventSDL&) = delete;
    GameEventSDL& operator=(const GameEventSDL&) = delete;

    bool IsKey() const;
    bool IsKeyDown() const;
    bool IsKeyUp() const;
    bool IsKey(char c) const;
    bool IsKey(unsigned short c) const;
    unsigned short GetUniChar() const;
    // A key press of the physical key that types c (a-z, A-Z with Shift,
    // 0-9) on a US layout, whatever the layout types there; Shift must be
    // held for an upper-case c only. Another c is matched as IsKey.
    bool IsKeyAtUsPosition(unsigned short c) const;
    // The physical key whose press a text-input event follows (SDL scancode).
    void SetTextKeyScancode(int scancode) { m_textKeyScancode = scancode; }
    bool IsMouseMove(int& dx, int& dy, int& x, int& y) const;
    // button: 1 left, 2 right; -1 (and x = y = 0, false) for anything else.
    bool IsMouseUp(int& x, int& y, int& button) const;
    bool IsScrollWheel(bool& up) const;
    // The window lost the keyboard focus or was minimised or hidden.
    bool IsFocusLost() const;
    bool IsPadButton(PadButton& button) const;
    // The left stick's deflection, each axis -1 to 1 (y upward), 0 inside
    // its dead zone; also sent as (0, 0) when a steering controller leaves.
    bool IsPadStick(float& x, float& y) const;

    static GameEventSDL* NewPadButton(PadButton button);
    static GameEventSDL* NewPadStick(float x, float y);

private:
    // The key's text as 16-bit characters; returns the count (0 to kMaxText).
    static constexpr int kMaxText = 32;
    int KeyText(unsigned short* text) const;
    void ToViewPixels(int xWindow, int yWindow, int& x, int& y) const;

    SDL_Event* m_pevent;
    unsigned short m_keyChar;
    GameEventView m_view;
    int m_textKeyScancode = 0; // of a text-input event; 0 when unknown
    int m_padButton = -1;      // a PadButton, or -1
    bool m_fPadStick = false;
    float m_xStick = 0.0f;
    float m_yStick = 0.0f;
};
