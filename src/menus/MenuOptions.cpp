// SPDX-License-Identifier: MIT
#include "menus/MenuOptions.h"

#include "core/GameEvent.h"
#include "menus/MenuGraphics.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuMain.h"
#include "menus/MenuOnline.h"
#include "menus/MenuSound.h"
#include "menus/MenuText.h"
#include "sys/KeyCodes.h"
#include "sys/Localization.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cstdlib>
#include <cstring>

namespace {

// The languages the game speaks, each named as its speakers write it; the
// first is the desktop's.
struct LanguageChoice {
    // Stored in the settings, compared by StoredLanguage and passed to SetMessageLanguage.
    const char* szCode;
    // Null for the desktop's entry, which has no name of its own; the constructor shows a
    // translated word instead.
    const char* szName;
};
const LanguageChoice kaLanguages[] = {
    {"", nullptr}, {"en", "English"}, {"de", "Deutsch"}, {"es", "Español"}, {"fr", "Français"},
};
const int kcLanguages = int(sizeof kaLanguages / sizeof kaLanguages[0]);

// Gives the index in kaLanguages of the stored code. The match is exact, so "de" gives 2, and a
// code that is not in the table gives 0, the desktop's entry. The result is therefore a valid
// index whatever the settings hold.
int StoredLanguage()
{
    char code[16];
    GameSettings::GetStringParam(SettingKey::kLanguage, code, sizeof code);
    for (int i = 0; i < kcLanguages; ++i)
        if (std::strcmp(code, kaLanguages[i].szCode) == 0)
            return i;
    return 0;
}

} // namespace

// Goes through the table rather than passing on the stored text, so an unknown code ends up as the
// desktop's language.
void ApplyStoredLanguage() { SetMessageLanguage(kaLanguages[StoredLanguage()].szCode); }

MenuOptions::MenuOptions()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetTitle(N_("Options"));
    SetItemText(kGraphics, MenuString("Graphics").c_str());
    SetItemText(kMouseKeyboard, MenuString("Mouse, Keyboard").c_str());
    SetItemText(kSound, MenuString("Sound").c_str());
    // Read once, as the screen is built; a change of language shows because StepLanguage builds a
    // new screen.
    const LanguageChoice& language = kaLanguages[StoredLanguage()];
    const std::string name = language.szName ? language.szName : MenuString(NC_("language", "DESKTOP'S"));
    SetItemText(kLanguage, (MenuString("Language:") + "  " + name).c_str());
    ShowPlayerName();
    SetItemText(kOnline, MenuString("Online").c_str());
    SetItemText(kBackToMainMenu, MenuString("Back to Main Menu").c_str());
}

MenuOptions::~MenuOptions() = default;

bool MenuOptions::MouseUp(int iItem)
{
    switch (iItem) {
    case kGraphics:
        Menu::SetCurrent(std::make_unique<MenuGraphics>());
        return true;
    case kMouseKeyboard:
        Menu::SetCurrent(std::make_unique<MenuKeyboard>());
        return true;
    case kSound:
        Menu::SetCurrent(std::make_unique<MenuSound>());
        return true;
    case kLanguage:
        StepLanguage(1);
        return true;
    case kPlayerName:
        // A click on the row while the name is being typed changes nothing, or Start would replace
        // the typed text with the stored name.
        if (!m_fTypingName) {
            m_fTypingName = true;
            m_nameEdit.Start(PlayerName(), LineEdit::Rule::kPlayerName);
            ShowPlayerName();
        }
        return true;
    case kOnline:
        Menu::SetCurrent(std::make_unique<MenuOnline>());
        return true;
    case kBackToMainMenu:
        Menu::SetCurrent(std::make_unique<MenuMain>());
        return true;
    default:
        return false;
    }
}

void MenuOptions::ShowPlayerName()
{
    // The caret stands where the next character goes.
    const std::string name = m_fTypingName ? m_nameEdit.Shown() : PlayerName();
    SetItemText(kPlayerName, (MenuString("Player Name:") + "  " + name).c_str());
}

void MenuOptions::HandleEvent(const GameEvent* pevent)
{
    // While a name is typed only key events are held back from the menu; the mouse and the rest
    // still reach it. Of the keys, presses are typed and releases are dropped.
    if (!m_fTypingName || !pevent->IsKey()) {
        Menu::HandleEvent(pevent);
        return;
    }
    if (pevent->IsKeyDown())
        TypeNameKey(pevent->GetUniChar());
}

void MenuOptions::TypeNameKey(unsigned short ch)
{
    const LineEdit::Outcome outcome = m_nameEdit.Key(ch);
    if (outcome == LineEdit::Outcome::kKept) {
        // Stored before ConfigureBoard, which takes the name from the settings.
        GameSettings::SetStringParam(SettingKey::kPlayerName, m_nameEdit.Text().c_str());
        ConfigureBoard(); // the board link names the player's own rows by it
    }
    // Cleared before the row is shown, so that ShowPlayerName reads the stored name: the new one
    // after Return, the old one after Esc.
    if (outcome != LineEdit::Outcome::kTyping)
        m_fTypingName = false;
    ShowPlayerName();
}

bool MenuOptions::KeyDown(unsigned short ch)
{
    // The arrows step the language only while its row is lit.
    if (GetHoverIndex() != kLanguage || (ch != KeyCode::kLeftArrow && ch != KeyCode::kRightArrow))
        return false;
    StepLanguage(ch == KeyCode::kRightArrow ? 1 : -1);
    return true;
}

void MenuOptions::StepLanguage(int direction)
{
    // Adding kcLanguages - 1 steps back without going below zero. With five entries, back from 0
    // is (0 + 4) % 5 = 4, and on from 4 is (4 + 1) % 5 = 0.
    const int iLanguage = (StoredLanguage() + (direction < 0 ? kcLanguages - 1 : 1)) % kcLanguages;
    GameSettings::SetStringParam(SettingKey::kLanguage, kaLanguages[iLanguage].szCode);
    // Has to come before the new screen is made, as its constructor looks up the texts in the
    // language then set.
    SetMessageLanguage(kaLanguages[iLanguage].szCode);
    auto pmenu = std::make_unique<MenuOptions>();
    pmenu->LightFirst(kLanguage);
    // The new screen takes this one's place, so no member is used after this call; both callers
    // just return true.
    Menu::SetCurrent(std::move(pmenu));
}
