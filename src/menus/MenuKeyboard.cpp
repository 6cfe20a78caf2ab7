// SPDX-License-Identifier: MIT
#include "menus/MenuKeyboard.h"

#include "menus/MenuGame.h"
#include "menus/MenuText.h"
#include "settings/GameSettings.h"

struct KeyMapEntry {
    unsigned short key;
    const char* szName;
};

// Special keys by their key character; scanned in order, closed by code 0.
static const KeyMapEntry _akeymap[] = {
    {0x1B, "Esc"},           {0x20, "Space"},        {0x09, "Tab"},
    {0x0D, "Return"},        {0x03, "Enter"},        {0xF700, "Up Arrow"},
    {0xF701, "Down Arrow"},  {0xF702, "Left Arrow"}, {0xF703, "Right Arrow"},
    {0xF704, "F1"},          {0xF705, "F2"},         {0xF706, "F3"},
    {0xF707, "F4"},          {0xF708, "F5"},         {0xF709, "F6"},
    {0xF70A, "F7"},          {0xF70B, "F8"},         {0xF70C, "F9"},
    {0xF70D, "F10"},         {0xF70E, "F11"},        {0xF70F, "F12"},
    {0xF710, "F13"},         {0xF711, "F14"},        {0xF712, "F15"},
    {0xF727, "Insert"},      {0xF728, "Delete"},     {0xF729, "Home"},
    {0xF72A, "Begin"},       {0xF72B, "End"},        {0xF72C, "Page Up"},
    {0xF72D, "Page Dn"},     {0xF72E, "PrtScrn"},    {0xF72F, "ScrollLock"},
    {0xF730, "Pause"},       {0xF731, "SysReq"},     {0xF732, "Break"},
    {0xF733, "Reset"},       {0xF734, "Stop"},       {0xF735, "Menu"},
    {0xF736, "UserFn"},      {0xF737, "System"},     {0xF738, "PrintFn"},
    {0xF739, "Clear/NumLk"}, {0xF73A, "Clear"},      {0xF73B, "Ins Line"},
    {0xF73C, "Del Line"},    {0xF73D, "Ins Char"},   {0xF73E, "Del Char"},
    {0xF73F, "Prev Fn"},     {0xF746, "Help"},       {0, nullptr},
};

std::string KeyName(unsigned short key)
{
    for (const KeyMapEntry* p = _akeymap; p->key != 0; ++p) {
        if (p->key == key)
            return p->szName;
    }
    // Backspace arrives as the DEL control character, which shows as nothing.
    if (key == 0x7F)
        return "Backspace";
    return UniCharToUtf8(key);
}

struct KeyItem {
    const char* szLabel;
    const char* szSetting;
};

static const KeyItem kakeyitem[3] = {
    {"Increase Throttle Key: ", "KeyDefaultThrustUp"},
    {"Decrease Throttle Key: ", "KeyDefaultThrustDown"},
    {"Pause Game key: ", "KeyDefaultPause"},
};
static const int kiInvert = 3;
static const int kiBack = 5;

MenuKeyboard::MenuKeyboard()
    : Menu(0, 0, 6, kszMenuFont, knMenuFontSize),
      m_iItemAwaitingKey(-1)
{
    for (int i = 0; i <= kiInvert; ++i)
        SetStringForItem(i);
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
            text += KeyName(GameSettings::GetUniCharParam(kakeyitem[iItem].szSetting));
    } else if (iItem == kiInvert) {
        text = MenuString("Invert Mouse Up/Down:  ") +
               MenuString(GameSettings::GetIntParam("MouseInvert") != 0 ? "YES" : "NO");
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
        if (iBefore >= 0 && iBefore != iItem)
            SetStringForItem(iBefore);
        SetStringForItem(iItem);
        return true;
    }
    if (iItem == kiInvert) {
        GameSettings::SetIntParam("MouseInvert", GameSettings::GetIntParam("MouseInvert") == 0 ? 1 : 0);
        SetStringForItem(kiInvert);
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
        SetStringForItem(iItem);
    }
    return true;
}
