// SPDX-License-Identifier: MIT
#include "menus/LineEdit.h"

#include "menus/MenuText.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/KeyCodes.h"
#include "sys/Utf8.h"

#include <cstdlib>

namespace {

// What a typed line can hold at all: no control character, no lone
// surrogate, no function-key code.
bool IsTypable(unsigned codePoint)
{
    return codePoint >= 0x20 && codePoint != 0x7F && !(codePoint >= 0x80 && codePoint < 0xA0) &&
           !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && !KeyCode::IsFunctionKeyCode(codePoint);
}

bool IsAsciiLetterOrDigit(unsigned c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool PlayerNameTakes(const std::string& sofar, unsigned codePoint)
{
    if (!IsTypable(codePoint) || CountUtf8Characters(sofar) >= kPlayerNameMaxChars)
        return false;
    if (codePoint == ' ')
        return !sofar.empty() && sofar.back() != ' ';
    if (codePoint < 0x80)
        return IsAsciiLetterOrDigit(codePoint) || codePoint == '.' || codePoint == '_' || codePoint == '-';
    // A no-break or other wide space is no letter.
    return codePoint != 0xA0 && codePoint != 0x3000 && !(codePoint >= 0x2000 && codePoint <= 0x200F);
}

std::string PlayerNameWithin(const std::string& text)
{
    std::string name;
    const std::string valid = MenuItemText(text.c_str());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(valid.c_str());
    while (*p != 0) {
        unsigned codePoint = 0;
        const int cb = DecodeUtf8(p, &codePoint);
        if (cb <= 0)
            break;
        p += cb;
        if (PlayerNameTakes(name, codePoint))
            AppendUtf8(name, codePoint);
    }
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string PlayerName()
{
    char name[256];
    GameSettings::GetStringParam(SettingKey::kPlayerName, name, sizeof name);
    if (name[0] != '\0')
        return PlayerNameWithin(name);
    const char* login = std::getenv("USER");
    return PlayerNameWithin(login != nullptr ? login : "");
}

void LineEdit::Start(const std::string& text, Rule rule)
{
    m_rule = rule;
    m_text = rule == Rule::kPlayerName ? PlayerNameWithin(text) : MenuItemText(text.c_str());
}

LineEdit::Outcome LineEdit::Key(unsigned short ch)
{
    if (ch == KeyCode::kReturn || ch == KeyCode::kEnter) {
        if (m_rule == Rule::kPlayerName)
            m_text = PlayerNameWithin(m_text);
        return Outcome::kKept;
    }
    if (ch == KeyCode::kEscape)
        return Outcome::kCancelled;
    if (ch == KeyCode::kBackspace || ch == 0x08) {
        DropLastCharacter(m_text);
        return Outcome::kTyping;
    }
    const bool fTakes = m_rule == Rule::kPlayerName ? PlayerNameTakes(m_text, ch)
                                                    : IsTypable(ch) && CountUtf8Characters(m_text) < kAddressMaxChars;
    if (fTakes)
        AppendUtf8(m_text, ch);
    return Outcome::kTyping;
}
