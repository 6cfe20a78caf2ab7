// SPDX-License-Identifier: MIT
#include "menus/MenuCredits.h"

#include "audio/GameMusic.h"
#include "menus/MenuMain.h"
#include "menus/MenuText.h"

#include <cstdio>

// The lines under "Thanks also to:" and the music's stand indented.
static const char* const kaszCreditLines[MenuCredits::kcItems] = {
    N_("Conception, design and programming by the Vortlane developers"),
    N_("* News and updates: see the README file that comes with the game"),
    N_("Sound effects made by Vortlane's own asset generator, from source"),
    N_("Application icon and images made by Vortlane's own asset generator"),
    N_("Thanks also to:"),
    N_("SDL2, SDL2_ttf and mpg123, for the window, input, sound and text"),
    N_("Mesa for OpenGL, and FreeType and fontconfig for the fonts"),
    N_("libjpeg-turbo, LAME and libsndfile, for the image, music and sound files"),
    N_("nlohmann-json for the settings file, and GoogleTest for the tests"),
    N_("Music composed by Vortlane's own asset generator:"),
    nullptr, // the four track lines come from the music's own table
    nullptr,
    nullptr,
    nullptr,
    N_("And special thanks to my wife and children, for their love and support."),
    N_("Back to Main Menu"),
};

// Builds all the lines once, since nothing on this screen changes while it is shown.
MenuCredits::MenuCredits()
    : Menu(0, 0, kcItems, kszMenuFont, 13)
{
    SetTitle(N_("Credits"));
    for (int i = 0; i < kcItems; ++i) {
        // Items 5 to 8 and 10 to 13 are indented; the two headings above them, 4 and 9, stay
        // flush.
        const bool fIndented = (i > kThanksLine && i < kMusicLine) || (i >= kFirstTrackLine && i < kClosingThanks);
        const std::string indent = fIndented ? "     " : (i == kNewsLine ? " " : "");
        if (kaszCreditLines[i]) {
            SetItemText(i, (indent + MenuString(kaszCreditLines[i])).c_str());
            continue;
        }
        // Only the null entries of the table get here, so they must stand exactly at the track
        // lines: item 10 gives track 0 and item 13 gives track 3.
        const int iTrack = i - kFirstTrackLine;
        // TRANSLATORS: %s is a music track's title; put it in your language's quotes.
        SetItemText(i, (indent + Formatted(MenuString("'%s' by the Vortlane asset generator - see the README"),
                                           MenuString(GameMusic::aMusicFile[iTrack].szTitle)))
                           .c_str());
    }
}

MenuCredits::~MenuCredits() = default;

// As the one item that reacts, this is also what Esc runs, because m_iBackItem keeps its default
// of the last navigable item.
bool MenuCredits::DoesItemReactToMouse(int iItem) const { return iItem == kBack; }

bool MenuCredits::MouseUp(int iItem)
{
    if (iItem != kBack)
        return false;
    // This deletes the menu, so no member may be used after it.
    Menu::SetCurrent(std::make_unique<MenuMain>());
    return true;
}

// A view of 800 x 600 starts the column at (80, 100). The whole height is allowed, so the sixteen
// lines can move up and then close up where the view is short.
void MenuCredits::Reposition(int width, int height) { LayOutColumn(width / 10, height / 6, width, height, 0, height); }
