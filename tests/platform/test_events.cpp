// SPDX-License-Identifier: MIT
// Platform events to the answers the game and the menus rely on: which SDL
// events the host forwards, the key characters it works out, view pixels
// with a bottom-left origin, wheel directions and button releases; and,
// through a real game, the window losing focus and game controllers
// (virtual ones, attached and detached as a player plugs them).
#include "core/Game.h"
#include "core/GameEvent.h"
#include "menus/Menu.h"
#include "menus/MenuGame.h"
#include "platform/EventForwarder.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/OffscreenGL.h"
#include "support/SyntheticEvents.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <memory>

namespace {

// Follows SDL events to the game: EventForwarder turns one into an InputEvent or into nothing, and
// GameEvent answers questions about it. The first half builds raw events with small helpers and
// checks single answers, mostly with a fresh forwarder for each case, because a forwarder
// remembers things from one event to the next. The second half runs one real Game for the whole
// suite, feeds it through Send and Deliver, and reads back its state, throttle and turn demand.
// Controllers there are VirtualPads, whose changes reach the game when SDL's events are pumped.
const InputView kView = {800, 600, 800, 600};

SDL_Event Blank(Uint32 type)
{
    SDL_Event event;
    // The other builders start from this, so a field they do not set is 0 and not leftover memory.
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

// The scancode stays 0 here; a test that asks for a key's place on the keyboard has to set it
// itself.
SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool fRepeat = false)
{
    SDL_Event event = Blank(SDL_KEYDOWN);
    event.key.state = SDL_PRESSED;
    event.key.repeat = fRepeat ? 1 : 0;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event KeyUp(SDL_Keycode sym)
{
    SDL_Event event = KeyDown(sym);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    return event;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event = Blank(SDL_TEXTINPUT);
    // One byte less than the field is copied, and the event was zeroed, so the text ends in a null
    // byte even when it is cut.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    return event;
}

SDL_Event Motion(int x, int y, Uint32 buttons = 0)
{
    // A buttons mask other than 0 makes the motion a drag.
    SDL_Event event = Blank(SDL_MOUSEMOTION);
    event.motion.state = buttons;
    event.motion.x = x;
    event.motion.y = y;
    // The two deltas differ in size and sign, so swapped axes or a flipped sign would show.
    event.motion.xrel = 3;
    event.motion.yrel = -2;
    return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event = Blank(type);
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Wheel(float dx, float dy, Uint32 direction = SDL_MOUSEWHEEL_NORMAL)
{
    // Only the precise deltas are filled in; the whole-number ones stay 0, so the answers checked
    // below come from the precise ones.
    SDL_Event event = Blank(SDL_MOUSEWHEEL);
    event.wheel.preciseX = dx;
    event.wheel.preciseY = dy;
    event.wheel.direction = direction;
    return event;
}

// What the game is handed for one SDL event, or null when it sees nothing.
std::unique_ptr<GameEvent> Forwarded(EventForwarder& forwarder, const SDL_Event& event, const InputView& view = kView)
{
    InputEvent input;
    // Looks at the first game event alone. Anything the forwarder still holds is not fetched here,
    // unlike in Deliver.
    return forwarder.Forward(event, view, &input) ? std::make_unique<GameEvent>(input) : nullptr;
}

// Feeds the events of one key stroke and answers the key character the
// game saw (0 when nothing was forwarded); fails on more than one event.
unsigned short KeyStroke(EventForwarder& forwarder, std::initializer_list<SDL_Event> events)
{
    unsigned short keyChar = 0;
    int count = 0;
    for (const SDL_Event& event : events) {
        // The character may come with the key press or with the text after it; this helper accepts
        // either, but not both.
        if (auto pevent = Forwarded(forwarder, event)) {
            EXPECT_TRUE(pevent->IsKeyDown());
            EXPECT_TRUE(pevent->IsKey());
            EXPECT_FALSE(pevent->IsKeyUp());
            keyChar = pevent->GetUniChar();
            ++count;
        }
    }
    EXPECT_LE(count, 1);
    return keyChar;
}

} // namespace

TEST(KeyCharacters, PrintableKeysApplyShiftAndIgnoreOtherModifiers)
{
    struct Case {
        const char* what;
        SDL_Keycode sym;
        Uint16 mod;
        const char* text; // what the text input brings, nullptr for none
        unsigned short expected;
    };
    // A null text stands for a stroke that brings no text, so the character has to be worked out
    // from the symbol: Ctrl+Shift+1 gives '!' from SDLK_1. Caps Lock is undone: with it alone the
    // text is "W" and the game sees 'w', and with Shift added the text is "w" and the game sees
    // 'W'. The same goes for a layout letter, where the bytes C3 96 are U+00D6 and the small
    // letter 0xF6 is expected.
    const Case cases[] = {
        {"plain w", SDLK_w, KMOD_NONE, "w", 'w'},
        {"Shift+w", SDLK_w, KMOD_LSHIFT, "W", 'W'},
        {"Ctrl+w (no text)", SDLK_w, KMOD_LCTRL, nullptr, 'w'},
        {"Alt+w (text dropped)", SDLK_w, KMOD_LALT, "w", 'w'},
        {"Super+w", SDLK_w, KMOD_LGUI, nullptr, 'w'},
        {"Ctrl+Shift+w", SDLK_w, KMOD_LCTRL | KMOD_LSHIFT, nullptr, 'W'},
        {"Ctrl+Shift+1", SDLK_1, KMOD_RCTRL | KMOD_LSHIFT, nullptr, '!'},
        {"Shift+1 by text", SDLK_1, KMOD_LSHIFT, "!", '!'},
        {"layout letter by text", SDLK_SEMICOLON, KMOD_NONE, "\xc3\xb6", 0xF6},
        {"Caps Lock w", SDLK_w, KMOD_CAPS, "W", 'w'},
        {"Caps Lock Shift+w", SDLK_w, KMOD_CAPS | KMOD_LSHIFT, "w", 'W'},
        {"Caps Lock Ctrl+w", SDLK_w, KMOD_CAPS | KMOD_LCTRL, nullptr, 'w'},
        {"Caps Lock layout letter", SDLK_SEMICOLON, KMOD_CAPS, "\xc3\x96", 0xF6},
        {"Caps Lock digit", SDLK_1, KMOD_CAPS, "1", '1'},
    };
    for (const Case& c : cases) {
        EventForwarder forwarder;
        // Without a text no text event is sent at all, which is not the same as sending an empty
        // one.
        unsigned short keyChar = c.text ? KeyStroke(forwarder, {KeyDown(c.sym, c.mod), Text(c.text)})
                                        : KeyStroke(forwarder, {KeyDown(c.sym, c.mod)});
        EXPECT_EQ(keyChar, c.expected) << c.what;
    }
}

TEST(KeyCharacters, SpecialKeysGiveTheirCodesWithAnyModifier)
{
    struct Case {
        SDL_Keycode sym;
        unsigned short expected;
    };
    // The codes from 0xF700 up lie in Unicode's private use area, so they do not collide with
    // typed letters. The function keys are consecutive: F1 is 0xF704, so F12 is 0xF704 + 11 =
    // 0xF70F.
    const Case cases[] = {
        {SDLK_ESCAPE, 0x1B}, {SDLK_TAB, 0x09},       {SDLK_RETURN, 0x0D},     {SDLK_KP_ENTER, 0x03},
        {SDLK_SPACE, 0x20},  {SDLK_BACKSPACE, 0x7F}, {SDLK_DELETE, 0xF728},   {SDLK_UP, 0xF700},
        {SDLK_DOWN, 0xF701}, {SDLK_LEFT, 0xF702},    {SDLK_RIGHT, 0xF703},    {SDLK_F1, 0xF704},
        {SDLK_F12, 0xF70F},  {SDLK_F15, 0xF712},     {SDLK_INSERT, 0xF727},   {SDLK_HOME, 0xF729},
        {SDLK_END, 0xF72B},  {SDLK_PAGEUP, 0xF72C},  {SDLK_PAGEDOWN, 0xF72D}, {SDLK_PAUSE, 0xF730},
        {SDLK_HELP, 0xF746},
    };
    // KMOD_SHIFT covers both Shift keys, so in the KMOD_LSHIFT round Tab is expected as 0x19, and
    // in the other two as 0x09.
    for (Uint16 mod : {KMOD_NONE, KMOD_LSHIFT, KMOD_LCTRL}) {
        for (const Case& c : cases) {
            EventForwarder forwarder;
            // Shift+Tab walks menus backwards, so it has a code of its own.
            const unsigned short expected = c.sym == SDLK_TAB && (mod & KMOD_SHIFT) ? 0x19 : c.expected;
            EXPECT_EQ(KeyStroke(forwarder, {KeyDown(c.sym, mod)}), expected) << SDL_GetKeyName(c.sym) << " mod " << mod;
        }
    }
    // Space also sends a text input; the player pressed one key.
    EventForwarder forwarder;
    // KeyStroke fails on two forwarded events, so this also shows that the text is dropped once
    // the press has given 0x20.
    EXPECT_EQ(KeyStroke(forwarder, {KeyDown(SDLK_SPACE), Text(" ")}), 0x20);
}

TEST(KeyCharacters, OnlyKeyPressesWithACharacterAreForwarded)
{
    // One forwarder serves the whole test, so whatever an earlier event leaves behind in it is
    // part of what the later checks cover.
    EventForwarder forwarder;
    EXPECT_EQ(Forwarded(forwarder, KeyDown(SDLK_LSHIFT)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, KeyDown(SDLK_w)), nullptr) << "the character comes with the text";
    EXPECT_EQ(Forwarded(forwarder, KeyUp(SDLK_w)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, KeyUp(SDLK_ESCAPE)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, Text("")), nullptr);
    // Each key repeat is one more key press.
    EXPECT_EQ(KeyStroke(forwarder, {KeyDown(SDLK_w, KMOD_NONE, true), Text("w")}), 'w');
    EXPECT_EQ(KeyStroke(forwarder, {KeyDown(SDLK_UP, KMOD_NONE, true)}), 0xF700);
    // After a key that took its character from the symbol, the next plain
    // key's text still counts, also from the keypad.
    EXPECT_EQ(KeyStroke(forwarder, {KeyDown(SDLK_ESCAPE)}), 0x1B);
    EXPECT_EQ(KeyStroke(forwarder, {KeyDown(SDLK_KP_1), Text("1")}), '1');
}

TEST(KeyCharacters, TypedTextKnowsTheKeyItCameFrom)
{
    // AZERTY: the key at the US w place types z. The text that follows its
    // press is that key; text from no key press (an input method) is none.
    EventForwarder forwarder;
    SDL_Event press = KeyDown(SDLK_z);
    press.key.keysym.scancode = SDL_SCANCODE_W;
    // Nothing is forwarded yet, but the forwarder has to remember the press: SDL's text event does
    // not say which key it came from.
    ASSERT_EQ(Forwarded(forwarder, press), nullptr);
    auto typed = Forwarded(forwarder, Text("z"));
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->IsKeyAtUsPosition('w'));
    EXPECT_FALSE(typed->IsKeyAtUsPosition('z'));
    EXPECT_TRUE(typed->IsKeyCharacter('z'));
    // The same text without a new press: the first text has used up the remembered key, so this
    // one has no place on the keyboard.
    auto composed = Forwarded(forwarder, Text("z"));
    ASSERT_NE(composed, nullptr);
    EXPECT_FALSE(composed->IsKeyAtUsPosition('w'));
    // Ctrl takes the character from the symbol; the key is still the place.
    SDL_Event ctrl = KeyDown(SDLK_z, KMOD_LCTRL);
    ctrl.key.keysym.scancode = SDL_SCANCODE_W;
    auto withCtrl = Forwarded(forwarder, ctrl);
    ASSERT_NE(withCtrl, nullptr);
    EXPECT_TRUE(withCtrl->IsKeyAtUsPosition('w'));
}

TEST(KeyCharacters, KeyTestsCompareTheWholeTextOrItsBytes)
{
    EventForwarder forwarder;
    auto pevent = Forwarded(forwarder, Text("w"));
    ASSERT_NE(pevent, nullptr);
    EXPECT_TRUE(pevent->IsKeyCharacter('w'));
    EXPECT_FALSE(pevent->IsKeyCharacter('W'));
    EXPECT_TRUE(pevent->KeyTextContains('w'));
    // The text is "w" alone. A C-style search for a null byte would find the terminator and answer
    // yes.
    EXPECT_FALSE(pevent->KeyTextContains('\0'));

    auto ptwo = Forwarded(forwarder, Text("ab"));
    ASSERT_NE(ptwo, nullptr);
    EXPECT_FALSE(ptwo->IsKeyCharacter('a')) << "two characters never match one";
    EXPECT_TRUE(ptwo->KeyTextContains('b'));
    // GetUniChar gives the first character of a longer text, while IsKeyCharacter wants the whole
    // text to match.
    EXPECT_EQ(ptwo->GetUniChar(), 'a');

    auto platin = Forwarded(forwarder, Text("\xc3\xa9")); // e acute
    ASSERT_NE(platin, nullptr);
    EXPECT_EQ(platin->GetUniChar(), 0xE9);
    // The UTF-8 bytes are C3 A9, yet the match is on E9, the character's own 8-bit value.
    EXPECT_TRUE(platin->KeyTextContains(static_cast<char>(0xE9)));

    auto peuro = Forwarded(forwarder, Text("\xe2\x82\xac"));
    ASSERT_NE(peuro, nullptr);
    EXPECT_EQ(peuro->GetUniChar(), 0x20AC);
    // AC is both the low byte of 0x20AC and the last UTF-8 byte, so neither a cut-down character
    // nor a search of the raw bytes would pass.
    EXPECT_FALSE(peuro->KeyTextContains(static_cast<char>(0xAC))) << "no 8-bit form";

    // Events that are not keys answer no key questions.
    GameEvent move(MakePointerMoveEvent(1, 1));
    EXPECT_FALSE(move.IsKey());
    EXPECT_FALSE(move.KeyTextContains('w'));
    EXPECT_EQ(move.GetUniChar(), 0);
}

TEST(PointerEvents, PositionsAreViewPixelsFromTheBottomLeftTruncated)
{
    struct Case {
        const char* what;
        InputView view;
        int xWindow, yWindow;
        int x, y;
    };
    // The flip is done in window units and the scaling after it: y = 40 in a 600 high window is
    // 599 - 40 = 559, and at double size 559 * 2 = 1118. At 1.5 the products are 9 * 1.5 = 13.5
    // and 99 * 1.5 = 148.5, cut to 13 and 148. For INT_MIN the flipped value would not fit an int,
    // so the result is held at 1 << 30.
    const Case cases[] = {
        {"top-left pixel", {800, 600, 800, 600}, 0, 0, 0, 599},
        {"bottom-right pixel", {800, 600, 800, 600}, 799, 599, 799, 0},
        {"inside", {800, 600, 800, 600}, 12, 40, 12, 559},
        {"HiDPI doubles", {800, 600, 1600, 1200}, 12, 40, 24, 1118},
        {"HiDPI 1.5 truncates", {100, 100, 150, 150}, 9, 0, 13, 148},
        // Forged coordinates (found by the fuzzer) are kept to a sane range
        // instead of overflowing.
        {"forged far below", {800, 600, 800, 600}, 0, INT_MIN, 0, 1 << 30},
        {"forged far off, HiDPI", {800, 600, 1600, 1200}, INT_MAX, INT_MIN, 1 << 30, 1 << 30},
    };
    for (const Case& c : cases) {
        EventForwarder forwarder;
        auto pevent = Forwarded(forwarder, Motion(c.xWindow, c.yWindow), c.view);
        ASSERT_NE(pevent, nullptr) << c.what;
        // No case expects -1, so a position that is never written fails the checks.
        int dx = 0, dy = 0, x = -1, y = -1;
        EXPECT_TRUE(pevent->IsMouseMove(dx, dy, x, y)) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
        EXPECT_EQ(dx, 3);
        EXPECT_EQ(dy, -2);

        // A release must land on the same view pixel as a motion at the same place, or clicks
        // would miss what the pointer is over.
        auto pup = Forwarded(forwarder, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.xWindow, c.yWindow), c.view);
        ASSERT_NE(pup, nullptr) << c.what;
        EXPECT_TRUE(pup->IsMouseUp(x, y));
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
    }
}

TEST(PointerEvents, DragsRightAndOtherButtonsAreNotForwarded)
{
    EventForwarder forwarder;
    // The held left button is what keeps this motion back; with no button held, motions are
    // forwarded.
    EXPECT_EQ(Forwarded(forwarder, Motion(5, 5, SDL_BUTTON_LMASK)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 5)), nullptr);
    EXPECT_EQ(Forwarded(forwarder, Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 5)), nullptr);
}

TEST(PointerEvents, OtherEventsLeaveThePositionUntouched)
{
    GameEvent key(MakeKeyPressEvent('w'));
    // The two questions treat their outputs differently when the event is not theirs. IsMouseMove
    // sets the deltas to 0 but keeps x and y at 17 and 23, while IsMouseUp sets x and y to 0. A
    // caller that goes on using the position after a "no" depends on this.
    int dx = 9, dy = 9, x = 17, y = 23;
    EXPECT_FALSE(key.IsMouseMove(dx, dy, x, y));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);
    EXPECT_FALSE(key.IsMouseUp(x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(WheelEvents, AnyPositiveDeltaIsUp)
{
    struct Case {
        float dx, dy;
        Uint32 direction;
        bool fUp;
    };
    // Either axis can make it up: 0.5 sideways wins over -1 downward. No movement at all counts as
    // down. A flipped direction reverses the sign, so 1 is down and -1 is up.
    const Case cases[] = {
        {0.0f, 1.0f, SDL_MOUSEWHEEL_NORMAL, true},   {0.0f, -1.0f, SDL_MOUSEWHEEL_NORMAL, false},
        {0.5f, -1.0f, SDL_MOUSEWHEEL_NORMAL, true},  {0.0f, 0.0f, SDL_MOUSEWHEEL_NORMAL, false},
        {0.0f, 0.25f, SDL_MOUSEWHEEL_NORMAL, true},  {0.0f, 1.0f, SDL_MOUSEWHEEL_FLIPPED, false},
        {0.0f, -1.0f, SDL_MOUSEWHEEL_FLIPPED, true},
    };
    for (const Case& c : cases) {
        EventForwarder forwarder;
        auto pevent = Forwarded(forwarder, Wheel(c.dx, c.dy, c.direction));
        ASSERT_NE(pevent, nullptr);
        // Starts as the opposite of the expected answer, so an output left unwritten fails.
        bool fUp = !c.fUp;
        EXPECT_TRUE(pevent->IsScrollWheel(fUp));
        EXPECT_EQ(fUp, c.fUp) << c.dx << ", " << c.dy << " direction " << c.direction;
    }
    GameEvent key(MakeKeyPressEvent('w'));
    bool fUp = true;
    EXPECT_FALSE(key.IsScrollWheel(fUp));
    EXPECT_TRUE(fUp) << "left untouched";
}

TEST(SyntheticEvents, GiveBackWhatTheyWereMadeWith)
{
    GameEvent press(MakeKeyPressEvent(0xF700));
    EXPECT_TRUE(press.IsKeyDown());
    EXPECT_TRUE(press.IsKeyCharacter(0xF700));
    GameEvent release(MakeKeyReleaseEvent('s'));
    EXPECT_TRUE(release.IsKeyUp());
    EXPECT_FALSE(release.IsKeyDown());
    EXPECT_TRUE(release.IsKeyCharacter('s'));

    int dx, dy, x, y;
    // Made events give positions back as they went in, without the flip, scaling or limit that SDL
    // events get; (-5, -7) comes back unchanged.
    for (auto [xIn, yIn] : {std::pair{12, 40}, std::pair{0, 0}, std::pair{-5, -7}, std::pair{3000, 2000}}) {
        GameEvent move(MakePointerMoveEvent(xIn, yIn, 4, 5));
        ASSERT_TRUE(move.IsMouseMove(dx, dy, x, y));
        EXPECT_EQ(x, xIn);
        EXPECT_EQ(y, yIn);
        EXPECT_EQ(dx, 4);
        EXPECT_EQ(dy, 5);
        GameEvent up(MakeButtonReleaseEvent(xIn, yIn));
        ASSERT_TRUE(up.IsMouseUp(x, y));
        EXPECT_EQ(x, xIn);
        EXPECT_EQ(y, yIn);
    }
    // The third argument picks the button. 2 still counts as a release for IsMouseUp and 3 does
    // not, although the forwarder passes on neither the right nor the middle button.
    GameEvent right(MakeButtonReleaseEvent(1, 2, 2));
    EXPECT_TRUE(right.IsMouseUp(x, y));
    GameEvent middle(MakeButtonReleaseEvent(1, 2, 3));
    EXPECT_FALSE(middle.IsMouseUp(x, y));

    bool fUp = true;
    GameEvent down(MakeScrollWheelEvent(0.0f, -1.0f));
    EXPECT_TRUE(down.IsScrollWheel(fUp));
    EXPECT_FALSE(fUp);

    // An InputEvent nobody filled in must not pass for a key, the wheel or a release.
    GameEvent empty{InputEvent()};
    EXPECT_FALSE(empty.IsKey());
    EXPECT_FALSE(empty.IsScrollWheel(fUp));
    EXPECT_FALSE(empty.IsMouseUp(x, y));
}

// ------------------------------------------------ through a running game

namespace {

// The GL context, the game and the view in Deliver all use this size. Window and pixels agree, so
// no scaling comes into the positions below.
constexpr int kGameWidth = 640;
constexpr int kGameHeight = 480;

// Skips the forwarder, for events made directly. It needs Game::pGame, which SetUp checks before
// each test.
void Send(const InputEvent& input)
{
    const GameEvent event(input);
    Game::pGame->HandleEvent(&event);
}

// Hands a platform event to the game the way the view does: through the
// forwarder, with every game event it gives.
void Deliver(EventForwarder& forwarder, const SDL_Event& event)
{
    const InputView view = {kGameWidth, kGameHeight, kGameWidth, kGameHeight};
    InputEvent input;
    // The same InputEvent is filled again on each round, so it has to be sent before the next one
    // is taken.
    for (bool fInput = forwarder.Forward(event, view, &input); fInput; fInput = forwarder.TakePending(&input))
        Send(input);
}

SDL_Event WindowEvent(Uint8 what)
{
    SDL_Event event = Blank(SDL_WINDOWEVENT);
    event.window.event = what;
    return event;
}

// This is the throttle asked for and not the ship's speed, so the tests can read a step without
// ticking the game.
float TargetThrottle() { return Game::pGame->GetUniverse()->GetCamera()->GetTargetVPct(); }

// dynamic_cast passes null through, so the answer is also false when no menu is open.
template <class T> bool CurrentMenuIs() { return dynamic_cast<T*>(Menu::GetCurrent()) != nullptr; }

// A game controller as SDL's virtual joystick driver offers it: SDL maps its
// buttons and axes in the game-controller order.
class VirtualPad {
public:
    // Attaching makes the pad known to SDL; the game does not hear of it until the events are
    // pumped.
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Vortlane test pad";
        // A negative index means SDL could not attach the pad. m_pjoystick then stays null,
        // setting axes and buttons does nothing, and IsValid tells the test.
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        m_pjoystick = m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr;
        // Triggers at rest; the sticks rest at 0.
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        // A trigger's raw axis runs from -32768 released to 32767 pulled, so an axis left at 0
        // would read as half pulled.
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    // Unplugs even when an ASSERT ends the test early, so no pad is left attached for the next
    // one.
    ~VirtualPad() { Unplug(); }

    bool IsValid() const { return m_pjoystick != nullptr; }
    void Axis(SDL_GameControllerAxis axis, int value)
    {
        if (m_pjoystick)
            SDL_JoystickSetVirtualAxis(m_pjoystick, axis, static_cast<Sint16>(value));
    }
    void Button(SDL_GameControllerButton button, bool fDown)
    {
        if (m_pjoystick)
            SDL_JoystickSetVirtualButton(m_pjoystick, button, fDown ? 1 : 0);
    }
    void Press(SDL_GameControllerButton button)
    {
        Button(button, true);
        // The press has to be pumped before the release is set, since setting both first would
        // leave SDL no change to report. The release itself waits for the next pump, which is why
        // the tests call Pump after Press.
        Pump();
        Button(button, false);
    }
    void Unplug()
    {
        if (!m_pjoystick)
            return;
        SDL_JoystickClose(m_pjoystick);
        // Marks the pad as gone, so the destructor does nothing after an explicit Unplug and does
        // not detach an index that may belong to another pad by then.
        m_pjoystick = nullptr;
        SDL_JoystickDetachVirtual(m_index);
    }
    // Runs SDL's event pump and hands the controllers' events to the game.
    void Pump() { PumpControllerEvents(); }

    // Shared by the pads and set up before the first of them, because one forwarder has to see a
    // pad leave and the next one arrive.
    static EventForwarder* pforwarder;

    static void PumpControllerEvents()
    {
        SDL_PumpEvents();
        SDL_Event event;
        // The queue is emptied completely, but controller events alone go on to the game. A stray
        // window event could otherwise pause the race, and a stray mouse motion could take the
        // steering from the stick.
        while (SDL_PollEvent(&event))
            if (event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERDEVICEREMAPPED)
                Deliver(*pforwarder, event);
    }

private:
    int m_index = -1;
    SDL_Joystick* m_pjoystick = nullptr;
};

EventForwarder* VirtualPad::pforwarder = nullptr;

} // namespace

// One game for the whole run, as in the program.
class GameInput : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The GL context comes first because the game is created only if it is valid. The hint is
        // set before the controller subsystem starts, and the settings are loaded before the game.
        s_pgl = new OffscreenGL(kGameWidth, kGameHeight);
        // The hidden test window never has the focus; SDL would drop
        // controller input meant for a window in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        GameSettings::Initialize();
        // Fixes the pause key to the one the focus test presses.
        GameSettings::SetUniCharParam(SettingKey::kKeyDefaultPause, 'p');
        VirtualPad::pforwarder = new EventForwarder();
        if (s_pgl->IsValid())
            Game::Init(kGameWidth, kGameHeight);
    }

    void SetUp() override
    {
        // With no valid GL context there is no game, and each test stops here before it can use a
        // null pointer.
        ASSERT_TRUE(s_pgl->IsValid());
        ASSERT_NE(Game::pGame, nullptr);
    }

    static void StartRace()
    {
        // Going by way of the menu makes this a state change into racing even when the last case
        // left the game racing.
        Game::pGame->SwitchToState(kGameStateMenu);
        Game::pGame->SwitchToState(kGameStateRacing);
    }

    static void TurnDemand(float* px, float* py) { Game::pGame->GetTurnDemand(kGameWidth, kGameHeight, px, py); }

    static OffscreenGL* s_pgl;
};

OffscreenGL* GameInput::s_pgl = nullptr;

TEST_F(GameInput, LosingFocusPausesLikeThePauseKey)
{
    struct Case {
        const char* what;
        Uint8 event;
        int setting;
        bool fPauses;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, 1, true},
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, 1, true},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, 1, true},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, 1, false},
        {"moved", SDL_WINDOWEVENT_MOVED, 1, false},
        {"focus lost, setting off", SDL_WINDOWEVENT_FOCUS_LOST, 0, false},
    };
    EventForwarder forwarder;
    for (const Case& c : cases) {
        GameSettings::SetIntParam(SettingKey::kPauseOnFocusLoss, c.setting);
        StartRace();
        Universe* puniverse = Game::pGame->GetUniverse();
        Deliver(forwarder, WindowEvent(c.event));
        EXPECT_EQ(Game::pGame->GetState(), c.fPauses ? kGameStatePaused : kGameStateRacing) << c.what;
        EXPECT_EQ(puniverse->IsPaused(), c.fPauses) << c.what;
        if (!c.fPauses)
            continue;
        EXPECT_TRUE(CurrentMenuIs<MenuPaused>()) << c.what;
        const double clock = puniverse->GetTimeElapsed();
        // Half a second is passed in directly; a paused universe must not add any of it, so the
        // two clocks are compared exactly.
        puniverse->Tick(0.5);
        EXPECT_EQ(puniverse->GetTimeElapsed(), clock) << c.what << ": the clock is frozen";
        // A second loss while paused changes nothing; the pause key resumes.
        Deliver(forwarder, WindowEvent(c.event));
        EXPECT_EQ(Game::pGame->GetState(), kGameStatePaused);
        Send(MakeKeyPressEvent('p'));
        EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    }
    // The last case switched this off, and the settings are shared by the whole suite.
    GameSettings::SetIntParam(SettingKey::kPauseOnFocusLoss, 1);
}

TEST_F(GameInput, LeftStickSteersAsThePointerWouldUntilThePointerMoves)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.IsValid()) << SDL_GetError();
    // Lets the game learn of the pad before any stick movement is sent.
    pad.Pump();
    StartRace();
    struct Case {
        int x, y;           // raw stick axes, SDL's y downward
        float xTurn, yTurn; // as a pointer at the matching place would ask
    };
    // SDL's y grows downward and the turn demand upward, so -32768 becomes +1. 3000 of 32767 is
    // about 0.09, below the 0.15 of the dead zone, so it gives 0.
    const Case cases[] = {
        {32767, 0, 1.0f, 0.0f},                              // right edge
        {-32768, 0, -1.0f, 0.0f},                            // left edge
        {0, -32768, 0.0f, 1.0f},                             // pushed up: the top edge
        {0, 32767, 0.0f, -1.0f},  {3000, -2000, 0.0f, 0.0f}, // inside the stick's dead zone
        {0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Both axes are set for each case, so nothing of the previous one remains.
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        pad.Pump();
        // NAN is near no number, so a demand that is not written fails.
        float x = NAN, y = NAN;
        TurnDemand(&x, &y);
        EXPECT_NEAR(x, c.xTurn, 0.01f) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.yTurn, 0.01f) << c.x << "," << c.y;
    }
    // Half way right beyond the dead zone (0.15 + 0.5 x 0.85 of the axis):
    // the same demand as a pointer three quarters across.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 18842);
    pad.Pump();
    float xStick, yStick, xPointer, yPointer;
    TurnDemand(&xStick, &yStick);
    // x = 480 of 640 is half way from the centre, 320, to the right edge, and y = 240 is the
    // centre, which matches the stick's half way.
    GameTurnDemand(kGameWidth * 3 / 4, kGameHeight / 2, kGameWidth, kGameHeight, 1.0, 0.05f, &xPointer, &yPointer);
    EXPECT_NEAR(xStick, xPointer, 0.02f);
    // The pointer takes over when it moves, and the stick when it moves again.
    Send(MakePointerMoveEvent(kGameWidth / 2, 0));
    TurnDemand(&xStick, &yStick);
    EXPECT_EQ(xStick, 0.0f);
    EXPECT_FLOAT_EQ(yStick, -1.0f);
    // The vertical axis still rests at 0 from the last case, so the pointer's -1 must give way to
    // 0: the stick takes over both directions, not just the one that moved.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Pump();
    TurnDemand(&xStick, &yStick);
    EXPECT_FLOAT_EQ(xStick, -1.0f);
    EXPECT_EQ(yStick, 0.0f);

    // Unplugged with the stick held: the ship stops turning, nothing breaks.
    pad.Unplug();
    // The pad has gone, but its removal still has to be pumped before the game can let go of the
    // stick.
    VirtualPad::PumpControllerEvents();
    TurnDemand(&xStick, &yStick);
    EXPECT_EQ(xStick, 0.0f);
    EXPECT_EQ(yStick, 0.0f);
    Game::pGame->Tick();
    Game::pGame->Render(kGameWidth, kGameHeight);
}

TEST_F(GameInput, ShouldersAndTriggersStepTheThrottleAndStartPauses)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.IsValid()) << SDL_GetError();
    pad.Pump();
    StartRace();
    // Each step is a fifth of full throttle and the race starts at 0, so the right shoulder gives
    // 0.2 and the right trigger 0.4.
    pad.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    pad.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.2f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.4f);
    // A new axis value while the trigger is still pulled; it has to come back up before it can
    // step again.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    pad.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.4f) << "a trigger held is one step";
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // The release needs a pump of its own. Without it SDL would see 32767 again and the second
    // pull would go unnoticed.
    pad.Pump();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.6f);
    // Down by two steps, one from the shoulder and one from the trigger: 0.6 to 0.4 to 0.2.
    pad.Press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    pad.Pump();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.2f);

    Universe* puniverse = Game::pGame->GetUniverse();
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    pad.Pump();
    EXPECT_EQ(Game::pGame->GetState(), kGameStatePaused);
    EXPECT_TRUE(puniverse->IsPaused());
    pad.Press(SDL_CONTROLLER_BUTTON_START);
    pad.Pump();
    EXPECT_EQ(Game::pGame->GetState(), kGameStateRacing);
    EXPECT_FALSE(puniverse->IsPaused());

    // Unplugged with the trigger held, plugged in again: no step is stuck.
    pad.Unplug();
    // Both triggers are still pulled at this point. The new pad starts with its triggers at rest,
    // so neither the removal nor the arrival may move the throttle from 0.2.
    VirtualPad::PumpControllerEvents();
    VirtualPad again;
    again.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.2f);
    // One more step, to 0.4, shows that the new pad is in use and that nothing held on the old one
    // blocks it.
    again.Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    again.Pump();
    EXPECT_FLOAT_EQ(TargetThrottle(), 0.4f);
}
