// SPDX-License-Identifier: MIT
#include "menus/MenuKeyboard.h"

#include "menus/MenuOptions.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "platform/Keyboard.h"
#include "platform/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <iterator>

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
    int iItem;
    const char* szLabel;
    const char* szSetting;
};

// Every key a player binds; no two of them may share a key.
static const KeyItem kakeyitem[] = {
    {MenuKeyboard::kThrottleUpKey, N_("Increase Throttle Key: "), SettingKey::kKeyDefaultThrustUp},
    {MenuKeyboard::kThrottleDownKey, N_("Decrease Throttle Key: "), SettingKey::kKeyDefaultThrustDown},
    {MenuKeyboard::kPauseKey, N_("Pause Game key: "), SettingKey::kKeyDefaultPause},
    {MenuKeyboard::kSteerLeftKey, N_("Steer Left Key: "), SettingKey::kKeySteerLeft},
    {MenuKeyboard::kSteerRightKey, N_("Steer Right Key: "), SettingKey::kKeySteerRight},
    {MenuKeyboard::kSteerUpKey, N_("Steer Up Key: "), SettingKey::kKeySteerUp},
    {MenuKeyboard::kSteerDownKey, N_("Steer Down Key: "), SettingKey::kKeySteerDown},
    {MenuKeyboard::kRetryKey, N_("Retry Key: "), SettingKey::kKeyRetry},
};

static const KeyItem* FindKeyItem(int iItem) { return FindItemRow(kakeyitem, iItem); }

static const SettingLevel kaYesNoLevels[] = {{{nullptr, N_("NO")}, 0}, {{nullptr, N_("YES")}, 1}};
// The pointer rows show their level's value; a stored value between two
// steps reads as the nearest.
static const SettingLevel kaSensitivityLevels[] = {{{}, 0.5f}, {{}, 0.75f}, {{}, 1.0f}, {{}, 1.5f}, {{}, 2.0f}};
static const SettingLevel kaDeadZoneLevels[] = {{{}, 0.0f}, {{}, 0.05f}, {{}, 0.1f}, {{}, 0.15f}, {{}, 0.2f}};

static const SettingRow kaKeyboardRows[] = {
    {MenuKeyboard::kInvertMouse, N_("Invert Mouse Up/Down:  "), SettingKey::kMouseInvert, kaYesNoLevels},
    {MenuKeyboard::kPauseWhenInactive, N_("Pause When Inactive:  "), SettingKey::kPauseOnFocusLoss, kaYesNoLevels},
    {MenuKeyboard::kPointerSensitivity, N_("Pointer Sensitivity:  "), SettingKey::kMouseSensitivity,
     kaSensitivityLevels, LevelRule::kNearest, StoredAs::kFloat, nullptr, "%.2f", 1.0f},
    {MenuKeyboard::kPointerDeadZone, N_("Pointer Dead Zone:  "), SettingKey::kMouseDeadCenterPct, kaDeadZoneLevels,
     LevelRule::kNearest, StoredAs::kFloat, nullptr, "%.0f%%", 100.0f},
};

MenuKeyboard::MenuKeyboard()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize),
      m_iItemAwaitingKey(-1)
{
    SetTitle(N_("Mouse, Keyboard"));
    for (const KeyItem& key : kakeyitem)
        SetStringForItem(key.iItem);
    SetSettingRows(kaKeyboardRows, int(std::size(kaKeyboardRows)));
    SetItemText(kBack, MenuString("Back to Options").c_str());
}

MenuKeyboard::~MenuKeyboard() = default;

void MenuKeyboard::SetStringForItem(int iItem)
{
    const KeyItem* pkey = FindKeyItem(iItem);
    if (pkey == nullptr) {
        ShowSettingRow(iItem);
        return;
    }
    std::string text = MenuString(pkey->szLabel);
    if (iItem == m_iItemAwaitingKey)
        text += MenuString("[Type a key]");
    else
        text += KeyName(BoundKeyCharacter(pkey->szSetting));
    SetItemText(iItem, text.c_str());
}

bool MenuKeyboard::MouseUp(int iItem)
{
    if (FindKeyItem(iItem) != nullptr) {
        const int iBefore = m_iItemAwaitingKey;
        m_iItemAwaitingKey = iItem;
        m_fCapturesKeys = true; // the arrows are keys to bind now, and Esc cancels
        if (iBefore >= 0 && iBefore != iItem)
            SetStringForItem(iBefore);
        SetStringForItem(iItem);
        return true;
    }
    return ClickSettingsRowOrBack<MenuOptions>(iItem, kBack);
}

bool MenuKeyboard::KeyDown(unsigned short ch)
{
    const KeyItem* pkey = FindKeyItem(m_iItemAwaitingKey);
    if (pkey == nullptr)
        return false;
    m_iItemAwaitingKey = -1;
    m_fCapturesKeys = false;
    // Esc cancels a capture, except for the pause key: Esc is its own key by
    // default, so the player can always take it back after binding another.
    const bool fCancel = ch == KeyCode::kEscape && pkey->szSetting != SettingKey::kKeyDefaultPause;
    if (!fCancel) {
        // A throttle key the player picks is that character from now on;
        // the other keeps the key it had, now stored as its character.
        if (GameSettings::GetIntParam(SettingKey::kKeyThrustByPosition) != 0) {
            for (const char* szThrottle : {SettingKey::kKeyDefaultThrustUp, SettingKey::kKeyDefaultThrustDown})
                GameSettings::SetUniCharParam(szThrottle, BoundKeyCharacter(szThrottle));
            GameSettings::SetIntParam(SettingKey::kKeyThrustByPosition, 0);
        }
        // A key another action has already is swapped onto that action's
        // old key, so no action is ever left without one.
        const unsigned short old = GameSettings::GetUniCharParam(pkey->szSetting);
        for (const KeyItem& other : kakeyitem)
            if (&other != pkey && GameSettings::GetUniCharParam(other.szSetting) == ch) {
                GameSettings::SetUniCharParam(other.szSetting, old);
                SetStringForItem(other.iItem);
            }
        GameSettings::SetUniCharParam(pkey->szSetting, ch);
        SetStringForItem(kThrottleUpKey);
        SetStringForItem(kThrottleDownKey);
    }
    SetStringForItem(pkey->iItem);
    return true;
}
