// SPDX-License-Identifier: MIT
#include "menus/MenuOnline.h"

#include "core/Game.h"
#include "core/GameEvent.h"
#include "menus/MenuOptions.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "online/BoardLink.h"
#include "online/BoardToken.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "sys/KeyCodes.h"
#include "sys/Utf8.h"

#include <iterator>

// Edits the stored board address and player name in place, steps the Send Runs switch and joins
// the board. A click on a text row opens m_edit, and key presses then go to it until it reports
// the text kept or dropped; StopEditing stores a kept text and has the board link configured
// again. Joining takes two steps: MouseUp starts it, and Render asks the link for the result,
// stores the token and name and configures the link once more. While m_iEditing is 0 or more, the
// row it names shows the edit's text instead of the stored one.
void ConfigureBoard()
{
    if (Game::pGame != nullptr)
        Game::pGame->ConfigureBoard();
}

namespace {

const SettingLevel kaSendLevels[] = {{NC_("send runs", "OFF"), 0}, {NC_("send runs", "ON"), 1}};

// The board link follows the switch as soon as it is stepped.
void ConfigureBoardForSendRuns(int) { ConfigureBoard(); }

const SettingRow kaOnlineRows[] = {
    {MenuOnline::kSendRuns, N_("Send Runs:"), SettingKey::kSendRuns, kaSendLevels, LevelRule::kZeroIsFirst,
     StoredAs::kInt, ConfigureBoardForSendRuns},
};

std::string StoredText(const char* key)
{
    char abuffer[512];
    GameSettings::GetStringParam(key, abuffer, sizeof abuffer);
    return abuffer;
}

} // namespace

MenuOnline::MenuOnline()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetSettingRows(kaOnlineRows, int(std::size(kaOnlineRows)));
    ShowAddress();
    ShowName();
    SetItemText(kJoin, MenuString("Join the Board").c_str());
    SetItemText(kBack, MenuString("Back to Options").c_str());
    ShowNotes();
}

MenuOnline::~MenuOnline() = default;

void MenuOnline::ShowAddress()
{
    // The same method serves each keystroke and the return to the stored address, as m_iEditing
    // decides which of the two texts is read.
    const std::string address = m_iEditing == kAddress ? m_edit.Shown() : StoredText(SettingKey::kBoardAddress);
    const std::string shown = address.empty() ? MenuString("none (offline)") : address;
    SetItemText(kAddress, (MenuString("Board Address:") + "  " + shown).c_str());
}

void MenuOnline::ShowName()
{
    // The name the board is given, as Options shows it.
    const std::string name = m_iEditing == kName ? m_edit.Shown() : PlayerName();
    SetItemText(kName, (MenuString("Player Name:") + "  " + name).c_str());
}

void MenuOnline::ShowNotes()
{
    std::string note;
    if (Game::pGame != nullptr) {
        BoardLink& board = Game::pGame->GetBoard();
        // The first case that holds wins, so a problem with the address hides the notes on plain
        // http and on what is sent. When none holds, the note stays empty and blanks its row.
        if (!board.AddressProblem().empty())
            note = board.AddressProblem();
        else if (board.IsAddressPlain())
            note = MenuString("Plain http: a test board on this computer or network only");
        else if (board.IsOnline())
            note = MenuString("Sent: your name, your token and each run's replay file");
    }
    SetItemText(kAddressNote, MenuItemText(note.c_str()).c_str());
    SetItemText(kJoinStatus, MenuItemText(m_joinStatus.c_str()).c_str());
}

bool MenuOnline::DoesItemReactToMouse(int iItem) const
{
    // The join status, the note and the spacer above Back only show text, so they are left out.
    return iItem == kAddress || iItem == kName || iItem == kSendRuns || iItem == kJoin || iItem == kBack;
}

void MenuOnline::StartEditing(int iItem)
{
    // Set before the row is shown below, because ShowAddress and ShowName check it to pick the
    // edit's text.
    m_iEditing = iItem;
    if (iItem == kAddress)
        m_edit.Start(StoredText(SettingKey::kBoardAddress), LineEdit::Rule::kAddress);
    else
        m_edit.Start(PlayerName(), LineEdit::Rule::kPlayerName);
    m_fCapturesKeys = true;
    iItem == kAddress ? ShowAddress() : ShowName();
}

void MenuOnline::StopEditing(bool fKeep)
{
    // Copied first, since the item picks the setting to write after m_iEditing is reset. The reset
    // in turn has to come before the Show calls, or they would still draw the edit's text.
    const int iItem = m_iEditing;
    m_iEditing = -1;
    m_fCapturesKeys = false;
    if (fKeep) {
        GameSettings::SetStringParam(iItem == kAddress ? SettingKey::kBoardAddress : SettingKey::kPlayerName,
                                     m_edit.Text().c_str());
        // Comes after the store, as the link takes its values from the settings.
        ConfigureBoard();
    }
    // Shown again for a dropped text too: after Esc this brings the stored one back.
    ShowAddress();
    ShowName();
    ShowNotes();
}

void MenuOnline::EditKey(unsigned short ch)
{
    const LineEdit::Outcome outcome = m_edit.Key(ch);
    if (outcome != LineEdit::Outcome::kTyping) {
        // Return and Esc both end the edit; only kKept has the text stored.
        StopEditing(outcome == LineEdit::Outcome::kKept);
        return;
    }
    m_iEditing == kAddress ? ShowAddress() : ShowName();
}

void MenuOnline::HandleEvent(const GameEvent* pevent)
{
    if (m_iEditing >= 0 && pevent->IsKey()) {
        // Only presses type; a release goes nowhere.
        if (pevent->IsKeyDown())
            EditKey(pevent->GetUniChar());
        return;
    }
    int x = 0, y = 0;
    PadButton button;
    // A click or a pad button keeps the text as Return does. The event still goes on to the menu,
    // so a click on Join, for one, finds the name just typed already stored.
    if (m_iEditing >= 0 && (pevent->IsMouseUp(x, y) || pevent->IsPadButton(button)))
        StopEditing(true);
    Menu::HandleEvent(pevent);
}

bool MenuOnline::MouseUp(int iItem)
{
    switch (iItem) {
    case kAddress:
    case kName:
        StartEditing(iItem);
        return true;
    case kJoin: {
        const std::string name = PlayerName();
        if (name.empty()) {
            m_joinStatus = MenuString("Choose a player name first");
        } else if (Game::pGame != nullptr) {
            Game::pGame->GetBoard().Join(name);
            m_joinStatus = Game::pGame->GetBoard().JoinStatus();
        }
        ShowNotes();
        return true;
    }
    case kBack:
        SetCurrent(std::make_unique<MenuOptions>());
        return true;
    default:
        // Send Runs is the one row in kaOnlineRows; a click steps it one level on.
        return StepSettingRow(iItem, 1);
    }
}

void MenuOnline::Render(int width, int height)
{
    if (Game::pGame != nullptr) {
        BoardLink& board = Game::pGame->GetBoard();
        std::string token, name;
        if (board.TakeJoined(&token, &name)) {
            // The token goes to its own file and nowhere else.
            SaveBoardToken(board.BoardIdentity(), token);
            // The name handed back with the token replaces the stored one, and joining turns Send
            // Runs on. Both are stored before ConfigureBoard, which reads them from the settings,
            // and the two rows are then shown again to match.
            GameSettings::SetStringParam(SettingKey::kPlayerName, name.c_str());
            GameSettings::SetIntParam(SettingKey::kSendRuns, 1);
            ConfigureBoard();
            ShowName();
            ShowSettingRow(kSendRuns);
        }
        if (board.JoinStatus() != m_joinStatus && !m_joinStatus.empty()) {
            m_joinStatus = board.JoinStatus();
            ShowNotes();
        }
    }
    Menu::Render(width, height);
}
