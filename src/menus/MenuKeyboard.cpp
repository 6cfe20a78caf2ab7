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
    const char* szName;
};

// Special keys by their key character; scanned in order, closed by code 0.
// Key names read the same in every language, as on the keycaps.
static const KeyMapEntry kaKeyNames[] = {
    {KeyCode::kEscape, "Esc"},
    {KeyCode::kSpace, "Space"},
    {KeyCode::kTab, "Tab"},
    {KeyCode::kReturn, "Return"},
    {KeyCode::kEnter, "Enter"},
    {KeyCode::kUpArrow, "Up Arrow"},
    {KeyCode::kDownArrow, "Down Arrow"},
    {KeyCode::kLeftArrow, "Left Arrow"},
    {KeyCode::kRightArrow, "Right Arrow"},
    {KeyCode::kF1, "F1"},
    {KeyCode::kF2, "F2"},
    {KeyCode::kF3, "F3"},
    {KeyCode::kF4, "F4"},
    {KeyCode::kF5, "F5"},
    {KeyCode::kF6, "F6"},
    {KeyCode::kF7, "F7"},
    {KeyCode::kF8, "F8"},
    {KeyCode::kF9, "F9"},
    {KeyCode::kF10, "F10"},
    {KeyCode::kF11, "F11"},
    {KeyCode::kF12, "F12"},
    {KeyCode::kF13, "F13"},
    {KeyCode::kF14, "F14"},
    {KeyCode::kF15, "F15"},
    {KeyCode::kInsert, "Insert"},
    {KeyCode::kDelete, "Delete"},
    {KeyCode::kHome, "Home"},
    {KeyCode::kBegin, "Begin"},
    {KeyCode::kEnd, "End"},
    {KeyCode::kPageUp, "Page Up"},
    {KeyCode::kPageDown, "Page Dn"},
    {KeyCode::kPrintScreen, "PrtScrn"},
    {KeyCode::kScrollLock, "ScrollLock"},
    {KeyCode::kPause, "Pause"},
    {KeyCode::kSysReq, "SysReq"},
    {KeyCode::kBreak, "Break"},
    {KeyCode::kReset, "Reset"},
    {KeyCode::kStop, "Stop"},
    {KeyCode::kMenu, "Menu"},
    {KeyCode::kUser, "UserFn"},
    {KeyCode::kSystem, "System"},
    {KeyCode::kPrint, "PrintFn"},
    {KeyCode::kClearLine, "Clear/NumLk"},
    {KeyCode::kClearDisplay, "Clear"},
    {KeyCode::kInsertLine, "Ins Line"},
    {KeyCode::kDeleteLine, "Del Line"},
    {KeyCode::kInsertChar, "Ins Char"},
    {KeyCode::kDeleteChar, "Del Char"},
    {KeyCode::kPrev, "Prev Fn"},
    {KeyCode::kHelp, "Help"},
    {0, nullptr},
};

std::string KeyName(unsigned short key)
{
    for (const KeyMapEntry* p = kaKeyNames; p->key != 0; ++p) {
        if (p->key == key)
            return p->szName;
    }
    // Backspace arrives as the DEL control character, which shows as nothing.
    if (key == KeyCode::kBackspace)
        return "Backspace";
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
