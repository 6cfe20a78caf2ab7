// SPDX-License-Identifier: MIT
#include "menus/MenuOptions.h"

#include "menus/MenuGraphics.h"
#include "menus/MenuKeyboard.h"
#include "menus/MenuMain.h"
#include "menus/MenuSound.h"
#include "menus/MenuText.h"

MenuOptions::MenuOptions()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetTitle(N_("Options"));
    SetItemText(kGraphics, MenuString("Graphics").c_str());
    SetItemText(kMouseKeyboard, MenuString("Mouse, Keyboard").c_str());
    SetItemText(kSound, MenuString("Sound").c_str());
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
    case kBackToMainMenu:
        Menu::SetCurrent(std::make_unique<MenuMain>());
        return true;
    default:
        return false;
    }
}
