// SPDX-License-Identifier: MIT
#include "core/GameEvent.h"

namespace {

// The character a US layout types on the key of c, lower case; 0 for a
// character that has no such fixed key.
unsigned short UsKeyOf(unsigned short c)
{
    // Upper and lower case share one key: for 'W', 87 - 65 + 97 gives 119, which is 'w'.
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned short>(c - 'A' + 'a');
    const bool fFixed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // The 0 doubles as a signal: IsKeyAtUsPosition then compares the typed character instead of
    // the key.
    return fFixed ? c : 0;
}

// Only A to Z count as upper case here, so digits, punctuation and accented capitals are treated
// like unshifted characters.
bool IsUpperCase(unsigned short c) { return c >= 'A' && c <= 'Z'; }

} // namespace

bool GameEvent::IsKey() const { return IsKeyDown() || IsKeyUp(); }

bool GameEvent::IsKeyDown() const { return m_input.kind == InputKind::kKeyDown; }

bool GameEvent::IsKeyUp() const { return m_input.kind == InputKind::kKeyUp; }

bool GameEvent::KeyTextContains(char c) const
{
    // A NUL byte matches no key, whatever the text holds.
    if (!IsKey() || c == '\0')
        return false;
    // The 8-bit form keeps the characters that fit in one byte (Latin-1).
    for (int i = 0; i < m_input.textLength; ++i)
        if (m_input.text[i] <= 0xFF && m_input.text[i] == static_cast<unsigned char>(c))
            return true;
    return false;
}

bool GameEvent::IsKeyCharacter(unsigned short c) const
{
    return IsKey() && m_input.textLength == 1 && m_input.text[0] == c;
}

bool GameEvent::IsKeyAtUsPosition(unsigned short c) const
{
    const unsigned short wanted = UsKeyOf(c);
    // Punctuation, for instance, has no fixed key, so only what the player's own layout types can
    // match.
    if (wanted == 0)
        return IsKeyCharacter(c);
    // On a French layout the US w key types z: usKey is 'w' and the text "z", so c = 'w' matches.
    // With Shift the text is "Z", which matches only c = 'W'.
    if (!IsKey() || m_input.usKey != wanted || m_input.textLength != 1)
        return false;
    // Shift makes another key of it, as with characters: w is not W.
    return IsUpperCase(m_input.text[0]) == IsUpperCase(c);
}

// The length is tested first, so text[0] is read only when the event carries text.
unsigned short GameEvent::GetUniChar() const { return IsKey() && m_input.textLength > 0 ? m_input.text[0] : 0; }

bool GameEvent::IsMouseMove(int& dx, int& dy, int& x, int& y) const
{
    if (m_input.kind != InputKind::kPointerMove) {
        dx = dy = 0;
        return false;
    }
    dx = m_input.dx;
    dy = m_input.dy;
    x = m_input.x;
    y = m_input.y;
    return true;
}

bool GameEvent::IsMouseUp(int& x, int& y) const
{
    // The release of any other button is answered like an event of another kind.
    if (m_input.kind != InputKind::kButtonUp || (m_input.button != 1 && m_input.button != 2)) {
        x = y = 0;
        return false;
    }
    x = m_input.x;
    y = m_input.y;
    return true;
}

bool GameEvent::IsScrollWheel(bool& up) const
{
    // The output is written only on a match, so a caller keeps its earlier value otherwise. The
    // two pad queries below follow the same rule.
    if (m_input.kind != InputKind::kWheel)
        return false;
    up = m_input.fWheelUp;
    return true;
}

bool GameEvent::IsFocusLost() const { return m_input.kind == InputKind::kFocusLost; }

bool GameEvent::IsPadButton(PadButton& button) const
{
    if (m_input.kind != InputKind::kPadButton)
        return false;
    button = m_input.padButton;
    return true;
}

bool GameEvent::IsPadStick(float& x, float& y) const
{
    // Both axes come from one event, so x and y are set together or not at all.
    if (m_input.kind != InputKind::kPadStick)
        return false;
    x = m_input.xStick;
    y = m_input.yStick;
    return true;
}
