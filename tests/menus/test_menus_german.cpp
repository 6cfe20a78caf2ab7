// SPDX-License-Identifier: MIT
// The screens in German through the game's own lookup and the catalogue the
// build compiles (run with LANGUAGE=de and LC_ALL=C.UTF-8). Key names and
// the fastest-times format stay as they are.

#include "MenuTestSupport.h"

#include "menus/MenuGame.h"
#include "menus/MenuKeyboard.h"
#include "sys/Localization.h"

#include "sys/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <algorithm>

using MenuGerman = MenuTest;

TEST_F(MenuGerman, ScreensShowTheGermanCatalogue)
{
    InitLocalization();
    ASSERT_STREQ(LocalizedString("Start Race"), "Rennen starten") << "no German catalogue beside the data folder";

    // Further items may follow a screen's first ones; these keep their places.
    auto firstItems = [this](size_t count) {
        std::vector<std::string> texts = ItemTexts();
        texts.resize(std::min(count, texts.size()));
        return texts;
    };
    Show(std::make_unique<MenuMain>());
    EXPECT_EQ(firstItems(4), (std::vector<std::string>{"Rennen starten", "Bestzeiten ansehen", "Optionen", "Credits"}));
    EXPECT_EQ(ItemTexts().back(), "Beenden");

    StoreRaceTimes({95, 0, 0, 0, 0});
    Show(std::make_unique<MenuEndGame>(80));
    EXPECT_EQ(firstItems(5), (std::vector<std::string>{"Gesamtzeit: 1:20", "Deine Zeit landet auf Platz EINS", "",
                                                       "Rennen neu starten", "Hauptmenü"}));
    Show(std::make_unique<MenuFastestTimes>());
    EXPECT_EQ(ItemText(MenuFastestTimes::kFirstTime), "#1:  1:20");
    EXPECT_EQ(ItemText(MenuFastestTimes::kClearTimes), "Bestzeiten löschen");

    Show(std::make_unique<MenuSound>());
    EXPECT_EQ(ItemText(MenuSound::kSoundVolume), "Soundeffekte:  EIN");
    EXPECT_EQ(ItemText(MenuSound::kBack), "Zurück zu den Optionen");

    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Taste für mehr Schub: w");
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Taste für Pause: Esc");
    GameSettings::SetUniCharParam(SettingKey::kKeyDefaultPause, KeyCode::kSpace);
    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Taste für Pause: Space");

    Show(std::make_unique<MenuCredits>());
    EXPECT_EQ(ItemText(4), "Dank auch an:");
    EXPECT_EQ(ItemText(MenuCredits::kFirstTrackLine), "     „Ignition“ vom Vortlane-Asset-Generator – siehe README");
    EXPECT_EQ(ItemText(MenuCredits::kBack), "Zurück zum Hauptmenü");
}
