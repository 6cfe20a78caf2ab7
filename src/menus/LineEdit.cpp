// SPDX-License-Identifier: MIT
#include "menus/LineEdit.h"

#include "menus/MenuText.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/KeyCodes.h"
#include "sys/Utf8.h"

#include <cstdlib>

// Supplies the player's name and edits one line of UTF-8 text a key at a time. Start fits the text
// to a rule and remembers it; Key applies that rule to each character and, for a name, fits the
// whole text again on Return.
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
    // The edited text stays in m_text; only the outcome tells the caller to drop it.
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
