// SPDX-License-Identifier: MIT
// The screens in German through the game's own lookup and the catalogue the
// build compiles (run with LANGUAGE=de and LC_ALL=C.UTF-8): key names as
// German keycaps read, numbers with a decimal comma; the fastest-times
// format stays as it is.

#include "MenuTestSupport.h"

#include "menus/MenuGame.h"
#include "menus/MenuKeyboard.h"
#include "sys/Localization.h"
#include "text/Overlay.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"

#include "sys/KeyCodes.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <vector>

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
    EXPECT_EQ(ItemText(MenuEndGame::kExactTime), "Genaue Zeit: 1:20,00") << "a decimal comma";
    Show(std::make_unique<MenuFastestTimes>());
    EXPECT_EQ(ItemText(MenuFastestTimes::kFirstTime), "#1:  1:20");
    EXPECT_EQ(ItemText(MenuFastestTimes::kClearTimes), "Bestzeiten löschen");

    Show(std::make_unique<MenuSound>());
    EXPECT_EQ(ItemText(MenuSound::kSoundVolume), "Soundeffekte:  EIN");
    EXPECT_EQ(ItemText(MenuSound::kBack), "Zurück zu den Optionen");

    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemText(MenuKeyboard::kThrottleUpKey), "Taste: mehr Schub – w");
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Taste: Pause – Esc");
    EXPECT_EQ(ItemText(MenuKeyboard::kSteerLeftKey), "Taste: nach links lenken – Pfeil links");
    EXPECT_EQ(ItemText(MenuKeyboard::kPointerSensitivity), "Zeigerempfindlichkeit:  1,00");
    EXPECT_EQ(ItemText(MenuKeyboard::kPointerDeadZone), "Totzone des Zeigers:  5\u00a0%");
    GameSettings::SetUniCharParam(SettingKey::kKeyDefaultPause, KeyCode::kSpace);
    GameSettings::SetUniCharParam(SettingKey::kKeyRetry, KeyCode::kDelete);
    Show(std::make_unique<MenuKeyboard>());
    EXPECT_EQ(ItemText(MenuKeyboard::kPauseKey), "Taste: Pause – Leertaste");
    EXPECT_EQ(ItemText(MenuKeyboard::kRetryKey), "Taste: Neustart – Entf");

    // The cockpit's split and speed read as the screens' times do.
    {
        Universe universe;
        universe.GetCockpit().SetBestSplits(std::vector<int64_t>(8, 99000).data());
        universe.GetCamera()->SetPos(universe.GetWaypointPos(0));
        universe.Tick(0.0); // gate 1 touched: its split shows
        const std::string split = universe.GetCockpit().GetSplitOverlay()->GetString();
        EXPECT_EQ(split.rfind("Tor 1  0:00,00", 0), 0u) << split;
        EXPECT_NE(split.find("-1:39,00"), std::string::npos) << split;
        EXPECT_NE(std::string(universe.GetCockpit().GetSpeedOverlay()->GetString()).find(','), std::string::npos);
    }

    Show(std::make_unique<MenuCredits>());
    EXPECT_EQ(ItemText(4), "Dank auch an:");
    EXPECT_EQ(ItemText(MenuCredits::kFirstTrackLine), "     „Ignition“ vom Vortlane-Asset-Generator – siehe README");
    EXPECT_EQ(ItemText(MenuCredits::kBack), "Zurück zum Hauptmenü");
}

// The Language row applies at once: the screen shows itself again in the
// language picked, round English, German, Spanish, French and back to the
// desktop's, and the choice is stored.
TEST_F(MenuGerman, TheLanguageRowSwitchesTheTextsAtOnce)
{
    InitLocalization();
    StartGame();
    Show(std::make_unique<MenuOptions>());
    EXPECT_EQ(ItemText(MenuOptions::kLanguage), "Sprache:  DESKTOP");
    const struct {
        const char* code;
        const char* language;
        const char* graphics;
    } steps[] = {
        {"en", "Language:  English", "Graphics"}, {"de", "Sprache:  Deutsch", "Grafik"},
        {"es", "Idioma:  Español", "Gráficos"},   {"fr", "Langue\u00a0:  Français", "Graphismes"},
        {"", "Sprache:  DESKTOP", "Grafik"},
    };
    for (const auto& step : steps) {
        Click(MenuOptions::kLanguage);
        EXPECT_EQ(ItemText(MenuOptions::kLanguage), step.language);
        EXPECT_EQ(ItemText(MenuOptions::kGraphics), step.graphics);
        EXPECT_EQ(Menu::GetCurrent()->GetHoverIndex(), MenuOptions::kLanguage);
        char code[16];
        GameSettings::GetStringParam(SettingKey::kLanguage, code, sizeof code);
        EXPECT_STREQ(code, step.code);
    }
}
