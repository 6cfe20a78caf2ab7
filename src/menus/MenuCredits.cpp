// SPDX-License-Identifier: MIT
#include "menus/MenuCredits.h"

#include "audio/GameMusic.h"
#include "menus/MenuMain.h"
#include "menus/MenuText.h"

#include <cstdio>

// Indented lines start with five blanks, which their translations keep.
static const char* const kaszCreditLines[MenuCredits::kcItems] = {
    N_("Conception, design and programming by the Vortlane developers"),
    N_(" * News and updates: see the README file that comes with the game"),
    N_("Sound effects made by Vortlane's own asset generator, from source"),
    N_("Application icon and images made by Vortlane's own asset generator"),
    N_("Thanks also to:"),
    N_("     SDL2, SDL2_ttf and mpg123, for the window, input, sound and text"),
    N_("     Mesa for OpenGL, and FreeType and fontconfig for the fonts"),
    N_("     libjpeg-turbo, LAME and libsndfile, for the image, music and sound files"),
    N_("     nlohmann-json for the settings file, and GoogleTest for the tests"),
    N_("Music composed by Vortlane's own asset generator:"),
    nullptr, // the four track lines come from the music's own table
    nullptr,
    nullptr,
    nullptr,
    N_("And special thanks to my wife and children, for their love and support."),
    N_("Back to Main Menu"),
};

MenuCredits::MenuCredits()
    : Menu(0, 0, kcItems, kszMenuFont, 13)
{
    SetTitle(N_("Credits"));
    for (int i = 0; i < kcItems; ++i) {
        if (kaszCreditLines[i]) {
            SetItemText(i, MenuString(kaszCreditLines[i]).c_str());
            continue;
        }
        const int iTrack = i - kFirstTrackLine;
        char szLine[kcchMenuItemMax + 1];
        // TRANSLATORS: %s is a music track's title; put it in your language's quotes.
        std::snprintf(szLine, sizeof szLine,
                      MenuString("     '%s' by the Vortlane asset generator - see the README").c_str(),
                      MenuString(GameMusic::aMusicFile[iTrack].szTitle).c_str());
        SetItemText(i, szLine);
    }
}

MenuCredits::~MenuCredits() = default;

bool MenuCredits::DoesItemReactToMouse(int iItem) const { return iItem == kBack; }

bool MenuCredits::MouseUp(int iItem)
{
    if (iItem != kBack)
        return false;
    Menu::SetCurrent(std::make_unique<MenuMain>());
    return true;
}

void MenuCredits::Reposition(int width, int height) { LayOutColumn(width / 10, height / 6, width, height, 0, height); }
