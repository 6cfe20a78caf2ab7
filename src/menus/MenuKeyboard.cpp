// SPDX-License-Identifier: MIT
#include "menus/MenuKeyboard.h"

#include "menus/MenuGame.h"
#include "menus/MenuText.h"
#include "platform/Keyboard.h"
#include "platform/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <cmath>
#include <cstdio>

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

static const int kiInvert = 3;
// After the classic items and the spacer, just before "Back to Options".
static const int kiPauseWhenInactive = 5;
static const int kiSteerLeft = 6;
static const int kiSteerRight = 7;
static const int kiSteerUp = 8;
static const int kiSteerDown = 9;
static const int kiSensitivity = 10;
static const int kiDeadZone = 11;
static const int kiRetryKey = 12;
static const int kiBack = 13;

// Every key a player binds; no two of them may share a key.
static const KeyItem kakeyitem[] = {
    {0, N_("Increase Throttle Key: "), SettingKey::kKeyDefaultThrustUp},
    {1, N_("Decrease Throttle Key: "), SettingKey::kKeyDefaultThrustDown},
    {2, N_("Pause Game key: "), SettingKey::kKeyDefaultPause},
    {kiSteerLeft, N_("Steer Left Key: "), SettingKey::kKeySteerLeft},
    {kiSteerRight, N_("Steer Right Key: "), SettingKey::kKeySteerRight},
    {kiSteerUp, N_("Steer Up Key: "), SettingKey::kKeySteerUp},
    {kiSteerDown, N_("Steer Down Key: "), SettingKey::kKeySteerDown},
    {kiRetryKey, N_("Retry Key: "), SettingKey::kKeyRetry},
};

static const KeyItem* FindKeyItem(int iItem) { return FindItemRow(kakeyitem, iItem); }

// The pointer rows step through a few levels; a stored value between two
// steps reads as the nearest.
struct LevelRow {
    int iItem;
    const char* szLabel;
    const char* szSetting;
    float aflLevel[5];
    const char* szFormat; // shows the level times fShowScale
    float fShowScale;
};
static const LevelRow kalevelrow[] = {
    {kiSensitivity,
     N_("Pointer Sensitivity:  "),
     SettingKey::kMouseSensitivity,
     {0.5f, 0.75f, 1.0f, 1.5f, 2.0f},
     "%.2f",
     1.0f},
    {kiDeadZone,
     N_("Pointer Dead Zone:  "),
     SettingKey::kMouseDeadCenterPct,
     {0.0f, 0.05f, 0.1f, 0.15f, 0.2f},
     "%.0f%%",
     100.0f},
};

static const LevelRow* FindLevelRow(int iItem) { return FindItemRow(kalevelrow, iItem); }

static int NearestLevel(const LevelRow& row, float value)
{
    int best = 0;
    for (int i = 1; i < 5; ++i)
        if (std::fabs(row.aflLevel[i] - value) < std::fabs(row.aflLevel[best] - value))
            best = i;
    return best;
}

MenuKeyboard::MenuKeyboard()
    : Menu(0, 0, kiBack + 1, kszMenuFont, knMenuFontSize),
      m_iItemAwaitingKey(-1)
{
    for (int i = 0; i < kiBack; ++i)
        SetStringForItem(i);
    SetItemText(kiBack, MenuString("Back to Options").c_str());
}

MenuKeyboard::~MenuKeyboard() = default;

void MenuKeyboard::SetStringForItem(int iItem)
{
    std::string text;
    if (const KeyItem* pkey = FindKeyItem(iItem)) {
        text = MenuString(pkey->szLabel);
        if (iItem == m_iItemAwaitingKey)
            text += MenuString("[Type a key]");
        else
            text += KeyName(BoundKeyCharacter(pkey->szSetting));
    } else if (const LevelRow* prow = FindLevelRow(iItem)) {
        char sz[32];
        const float level = prow->aflLevel[NearestLevel(*prow, GameSettings::GetFloatParam(prow->szSetting))];
        std::snprintf(sz, sizeof sz, prow->szFormat, double(level * prow->fShowScale));
        text = MenuString(prow->szLabel) + sz;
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

void MenuKeyboard::StepSetting(int iItem, int direction)
{
    if (const LevelRow* prow = FindLevelRow(iItem)) {
        const int level = NearestLevel(*prow, GameSettings::GetFloatParam(prow->szSetting));
        GameSettings::SetFloatParam(prow->szSetting, prow->aflLevel[(level + (direction > 0 ? 1 : 4)) % 5]);
    } else {
        const char* szKey = iItem == kiInvert ? SettingKey::kMouseInvert : SettingKey::kPauseOnFocusLoss;
        GameSettings::SetIntParam(szKey, GameSettings::GetIntParam(szKey) == 0 ? 1 : 0);
    }
    SetStringForItem(iItem);
}

static bool IsSteppingItem(int iItem)
{
    return iItem == kiInvert || iItem == kiPauseWhenInactive || FindLevelRow(iItem) != nullptr;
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
    if (IsSteppingItem(iItem)) {
        StepSetting(iItem, 1);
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
    const KeyItem* pkey = FindKeyItem(m_iItemAwaitingKey);
    if (pkey == nullptr) {
        const int direction = CycleDirection(ch);
        if (direction == 0 || !IsSteppingItem(m_iHover))
            return false;
        StepSetting(m_iHover, direction);
        return true;
    }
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
        SetStringForItem(0);
        SetStringForItem(1);
    }
    SetStringForItem(pkey->iItem);
    return true;
}
