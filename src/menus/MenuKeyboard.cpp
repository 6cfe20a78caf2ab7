// SPDX-License-Identifier: MIT
#include "menus/MenuKeyboard.h"

#include "menus/MenuGame.h"
#include "menus/MenuText.h"
#include "platform/GameEventSDL.h"
#include "platform/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

struct KeyMapEntry {
    unsigned short key;
    ContextWord name;
};

// Special keys by their key character; scanned in order, closed by code 0.
// The names are translated as key names ("key" context); F1 to F15 read the
// same everywhere.
static const KeyMapEntry kaKeyNames[] = {
    {KeyCode::kEscape, NC_("key", "Esc")},
    {KeyCode::kSpace, NC_("key", "Space")},
    {KeyCode::kTab, NC_("key", "Tab")},
    {KeyCode::kReturn, NC_("key", "Return")},
    {KeyCode::kEnter, NC_("key", "Enter")},
    {KeyCode::kUpArrow, NC_("key", "Up Arrow")},
    {KeyCode::kDownArrow, NC_("key", "Down Arrow")},
    {KeyCode::kLeftArrow, NC_("key", "Left Arrow")},
    {KeyCode::kRightArrow, NC_("key", "Right Arrow")},
    {KeyCode::kF1, {nullptr, "F1"}},
    {KeyCode::kF2, {nullptr, "F2"}},
    {KeyCode::kF3, {nullptr, "F3"}},
    {KeyCode::kF4, {nullptr, "F4"}},
    {KeyCode::kF5, {nullptr, "F5"}},
    {KeyCode::kF6, {nullptr, "F6"}},
    {KeyCode::kF7, {nullptr, "F7"}},
    {KeyCode::kF8, {nullptr, "F8"}},
    {KeyCode::kF9, {nullptr, "F9"}},
    {KeyCode::kF10, {nullptr, "F10"}},
    {KeyCode::kF11, {nullptr, "F11"}},
    {KeyCode::kF12, {nullptr, "F12"}},
    {KeyCode::kF13, {nullptr, "F13"}},
    {KeyCode::kF14, {nullptr, "F14"}},
    {KeyCode::kF15, {nullptr, "F15"}},
    {KeyCode::kInsert, NC_("key", "Insert")},
    {KeyCode::kDelete, NC_("key", "Delete")},
    {KeyCode::kHome, NC_("key", "Home")},
    {KeyCode::kBegin, NC_("key", "Begin")},
    {KeyCode::kEnd, NC_("key", "End")},
    {KeyCode::kPageUp, NC_("key", "Page Up")},
    {KeyCode::kPageDown, NC_("key", "Page Dn")},
    {KeyCode::kPrintScreen, NC_("key", "PrtScrn")},
    {KeyCode::kScrollLock, NC_("key", "ScrollLock")},
    {KeyCode::kPause, NC_("key", "Pause")},
    {KeyCode::kSysReq, NC_("key", "SysReq")},
    {KeyCode::kBreak, NC_("key", "Break")},
    {KeyCode::kReset, NC_("key", "Reset")},
    {KeyCode::kStop, NC_("key", "Stop")},
    {KeyCode::kMenu, NC_("key", "Menu")},
    {KeyCode::kUser, NC_("key", "UserFn")},
    {KeyCode::kSystem, NC_("key", "System")},
    {KeyCode::kPrint, NC_("key", "PrintFn")},
    {KeyCode::kClearLine, NC_("key", "Clear/NumLk")},
    {KeyCode::kClearDisplay, NC_("key", "Clear")},
    {KeyCode::kInsertLine, NC_("key", "Ins Line")},
    {KeyCode::kDeleteLine, NC_("key", "Del Line")},
    {KeyCode::kInsertChar, NC_("key", "Ins Char")},
    {KeyCode::kDeleteChar, NC_("key", "Del Char")},
    {KeyCode::kPrev, NC_("key", "Prev Fn")},
    {KeyCode::kHelp, NC_("key", "Help")},
    {0, {nullptr, nullptr}},
};

std::string KeyName(unsigned short key)
{
    for (const KeyMapEntry* p = kaKeyNames; p->key != 0; ++p) {
        if (p->key == key)
            return MenuString(p->name);
    }
    // Backspace arrives as the DEL control character, which shows as nothing.
    if (key == KeyCode::kBackspace)
        return MenuString(NC_("key", "Backspace"));
    return UniCharToUtf8(key);
}

static bool IsThrottleSetting(const char* szSetting)
{
    const std::string setting = szSetting;
    return setting == SettingKey::kKeyDefaultThrustUp || setting == SettingKey::kKeyDefaultThrustDown;
}

unsigned short BoundKeyCharacter(const char* szSetting)
{
    const unsigned short key = GameSettings::GetUniCharParam(szSetting);
    if (IsThrottleSetting(szSetting) && GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition) != 0)
        return KeyCharacterAtUsPosition(key);
    return key;
}

struct KeyItem {
    const char* szLabel;
    const char* szSetting;
};

static const KeyItem kakeyitem[3] = {
    {N_("Increase Throttle Key: "), SettingKey::kKeyDefaultThrustUp},
    {N_("Decrease Throttle Key: "), SettingKey::kKeyDefaultThrustDown},
    {N_("Pause Game key: "), SettingKey::kKeyDefaultPause},
};
static const int kiInvert = 3;
// After the classic items and the spacer, just before "Back to Options".
static const int kiPauseWhenInactive = 5;
static const int kiBack = 6;

MenuKeyboard::MenuKeyboard()
    : Menu(0, 0, 7, kszMenuFont, knMenuFontSize),
      m_iItemAwaitingKey(-1)
{
    for (int i = 0; i <= kiInvert; ++i)
        SetStringForItem(i);
    SetStringForItem(kiPauseWhenInactive);
    SetItemText(kiBack, MenuString("Back to Options").c_str());
}

MenuKeyboard::~MenuKeyboard() = default;

void MenuKeyboard::SetStringForItem(int iItem)
{
    std::string text;
    if (iItem >= 0 && iItem < 3) {
        text = MenuString(kakeyitem[iItem].szLabel);
        if (iItem == m_iItemAwaitingKey)
            text += MenuString("[Type a key]");
        else
            text += KeyName(BoundKeyCharacter(kakeyitem[iItem].szSetting));
    } else if (iItem == kiInvert) {
        text = MenuString("Invert Mouse Up/Down:  ") +
               MenuString(GameSettings::GetIntParam(SettingKey::kMouseInvert) != 0 ? N_("YES") : N_("NO"));
    } else if (iItem == kiPauseWhenInactive) {
        text = MenuString("Pause When Inactive:  ") +
               MenuString(GameSettings::GetIntParam(SettingKey::kPauseOnFocusLoss) != 0 ? N_("YES") : N_("NO"));
    } else {
        return;
    }
    SetItemText(iItem, text.c_str());
}

bool MenuKeyboard::MouseUp(int iItem)
{
    if (iItem >= 0 && iItem < 3) {
        const int iBefore = m_iItemAwaitingKey;
        m_iItemAwaitingKey = iItem;
        m_fCapturesKeys = true; // Esc and the arrows are keys to bind now
        if (iBefore >= 0 && iBefore != iItem)
            SetStringForItem(iBefore);
        SetStringForItem(iItem);
        return true;
    }
    if (iItem == kiInvert || iItem == kiPauseWhenInactive) {
        const char* szKey = iItem == kiInvert ? SettingKey::kMouseInvert : SettingKey::kPauseOnFocusLoss;
        GameSettings::SetIntParam(szKey, GameSettings::GetIntParam(szKey) == 0 ? 1 : 0);
        SetStringForItem(iItem);
        return true;
    }
    if (iItem == kiBack) {
        Menu::SetCurrent(new MenuOptions());
        return true;
    }
    return false;
}

bool MenuKeyboard::KeyDown(unsigned short ch)
{
    // Every key is a valid binding, Esc and keys bound elsewhere included.
    const int iItem = m_iItemAwaitingKey;
    if (iItem >= 0) {
        GameSettings::SetUniCharParam(kakeyitem[iItem].szSetting, ch);
        m_iItemAwaitingKey = -1;
        m_fCapturesKeys = false;
        SetStringForItem(iItem);
        // A throttle key the player picked is that character from now on,
        // and so is the other one, whose shown name may change with it.
        if (IsThrottleSetting(kakeyitem[iItem].szSetting) &&
            GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition) != 0) {
            GameSettings::SetIntParam(SettingKey::kKeyThrustByPosition, 0);
            SetStringForItem(0);
            SetStringForItem(1);
        }
    }
    return true;
}
