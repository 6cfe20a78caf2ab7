// SPDX-License-Identifier: MIT
#include "menus/MenuKeyboard.h"

#include "menus/MenuOptions.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "platform/Keyboard.h"
#include "sys/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <iterator>

struct KeyMapEntry {
    unsigned short key;
    ContextWord name;
};

// Special keys by their key character; scanned in order, closed by code 0.
// A key reads as on the keycaps of the player's language: those whose caps
// differ between languages are kept with their context for the catalogue.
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
    {KeyCode::kBegin, {nullptr, "Begin"}},
    {KeyCode::kEnd, NC_("key", "End")},
    {KeyCode::kPageUp, NC_("key", "Page Up")},
    {KeyCode::kPageDown, NC_("key", "Page Dn")},
    {KeyCode::kPrintScreen, {nullptr, "PrtScrn"}},
    {KeyCode::kScrollLock, {nullptr, "ScrollLock"}},
    {KeyCode::kPause, {nullptr, "Pause"}},
    {KeyCode::kSysReq, {nullptr, "SysReq"}},
    {KeyCode::kBreak, {nullptr, "Break"}},
    {KeyCode::kReset, {nullptr, "Reset"}},
    {KeyCode::kStop, {nullptr, "Stop"}},
    {KeyCode::kMenu, {nullptr, "Menu"}},
    {KeyCode::kUser, {nullptr, "UserFn"}},
    {KeyCode::kSystem, {nullptr, "System"}},
    {KeyCode::kPrint, {nullptr, "PrintFn"}},
    {KeyCode::kClearLine, {nullptr, "Clear/NumLk"}},
    {KeyCode::kClearDisplay, {nullptr, "Clear"}},
    {KeyCode::kInsertLine, {nullptr, "Ins Line"}},
    {KeyCode::kDeleteLine, {nullptr, "Del Line"}},
    {KeyCode::kInsertChar, {nullptr, "Ins Char"}},
    {KeyCode::kDeleteChar, {nullptr, "Del Char"}},
    {KeyCode::kPrev, {nullptr, "Prev Fn"}},
    {KeyCode::kHelp, {nullptr, "Help"}},
    {0, {}},
};

std::string KeyName(unsigned short key)
{
    for (const KeyMapEntry* p = kaKeyNames; p->key != 0; ++p) {
        if (p->key == key)
            return p->name.szContext != nullptr ? MenuString(p->name) : p->name.szEnglish;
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
    int iItem;
    const char* szLabel;
    const char* szSetting;
};

// Every key a player binds; no two of them may share a key.
static const KeyItem kakeyitem[] = {
    {MenuKeyboard::kThrottleUpKey, N_("Increase Throttle Key"), SettingKey::kKeyDefaultThrustUp},
    {MenuKeyboard::kThrottleDownKey, N_("Decrease Throttle Key"), SettingKey::kKeyDefaultThrustDown},
    {MenuKeyboard::kPauseKey, N_("Pause Game key"), SettingKey::kKeyDefaultPause},
    {MenuKeyboard::kSteerLeftKey, N_("Steer Left Key"), SettingKey::kKeySteerLeft},
    {MenuKeyboard::kSteerRightKey, N_("Steer Right Key"), SettingKey::kKeySteerRight},
    {MenuKeyboard::kSteerUpKey, N_("Steer Up Key"), SettingKey::kKeySteerUp},
    {MenuKeyboard::kSteerDownKey, N_("Steer Down Key"), SettingKey::kKeySteerDown},
    {MenuKeyboard::kRetryKey, N_("Retry Key"), SettingKey::kKeyRetry},
};

static const KeyItem* FindKeyItem(int iItem) { return FindItemRow(kakeyitem, iItem); }

static const SettingLevel kaInvertLevels[] = {{NC_("invert mouse", "NO"), 0}, {NC_("invert mouse", "YES"), 1}};
static const SettingLevel kaPauseInactiveLevels[] = {{NC_("pause when inactive", "NO"), 0},
                                                     {NC_("pause when inactive", "YES"), 1}};
// The pointer rows show their level's value; a stored value between two
// steps reads as the nearest.
static const SettingLevel kaSensitivityLevels[] = {{{}, 0.5f}, {{}, 0.75f}, {{}, 1.0f}, {{}, 1.5f}, {{}, 2.0f}};
static const SettingLevel kaDeadZoneLevels[] = {{{}, 0.0f}, {{}, 0.05f}, {{}, 0.1f}, {{}, 0.15f}, {{}, 0.2f}};

static const SettingRow kaKeyboardRows[] = {
    {MenuKeyboard::kInvertMouse, N_("Invert Mouse Up/Down:"), SettingKey::kMouseInvert, kaInvertLevels},
    {MenuKeyboard::kPauseWhenInactive, N_("Pause When Inactive:"), SettingKey::kPauseOnFocusLoss,
     kaPauseInactiveLevels},
    {MenuKeyboard::kPointerSensitivity, N_("Pointer Sensitivity:"), SettingKey::kMouseSensitivity, kaSensitivityLevels,
     LevelRule::kNearest, StoredAs::kFloat, nullptr, 2},
    {MenuKeyboard::kPointerDeadZone, N_("Pointer Dead Zone:"), SettingKey::kMouseDeadCenterPct, kaDeadZoneLevels,
     LevelRule::kNearest, StoredAs::kFloat, nullptr, 0, 100.0f,
     // TRANSLATORS: a percentage; %s is the number.
     N_("%s%%")},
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
    const std::string key =
        iItem == m_iItemAwaitingKey ? MenuString("[Type a key]") : KeyName(BoundKeyCharacter(pkey->szSetting));
    // TRANSLATORS: a key's row: what the key does, then the key.
    SetItemText(iItem, Formatted(MenuString("%s: %s"), MenuString(pkey->szLabel), key).c_str());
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
