// SPDX-License-Identifier: MIT
#include "menus/MenuSound.h"

#include "audio/GameSound.h"
#include "menus/MenuOptions.h"
#include "menus/MenuText.h"
#include "menus/SettingRow.h"
#include "settings/SettingKeys.h"

#include <iterator>

// Tables drive this screen: each row ties a menu item to a settings key, its levels and the rule
// for reading a stored value as one of them. The constructor hands the rows to the base menu, and
// the methods below pass item numbers on to the shared row code. The class has no fields of its
// own, so the settings store holds the state.
static const SettingLevel kaSoundLevels[] = {{NC_("sound effects", "OFF"), 0.0f}, {NC_("sound effects", "ON"), 1.0f}};
// Values must ascend, as the level search keeps the last one reached. A stored 0.3 shows SOFT, and
// so does 0.1, because only exactly 0 shows OFF.
static const SettingLevel kaMusicLevels[] = {{NC_("music volume", "OFF"), 0.0f},
                                             {NC_("music volume", "SOFT"), 0.2f},
                                             {NC_("music volume", "MEDIUM"), 0.5f},
                                             {NC_("music volume", "LOUD"), 1.0f}};

// Takes effect at once: the click sound of this click already obeys it.
static void SwitchSoundEffects(int iLevel) { GameSound::SetVolume(iLevel != 0); }

// The music volume needs nothing more: the next race applies the stored
// volume when its music starts.
static const SettingRow kaSoundRows[] = {
    {MenuSound::kSoundVolume, N_("Sound Volume:"), SettingKey::kSoundVolume, kaSoundLevels, LevelRule::kZeroIsFirst,
     StoredAs::kFloat, SwitchSoundEffects},
    {MenuSound::kMusicVolume, N_("Music Volume:"), SettingKey::kMusicVolume, kaMusicLevels, LevelRule::kZeroIsFirst,
     StoredAs::kFloat},
};

MenuSound::MenuSound()
    : Menu(0, 0, kcItems, kszMenuFont, knMenuFontSize)
{
    SetTitle(N_("Sound"));
    SetSettingRows(kaSoundRows, int(std::size(kaSoundRows)));
    // The Back item has no entry in the row table, so its text is set here.
    SetItemText(kBack, MenuString("Back to Options").c_str());
}

MenuSound::~MenuSound() = default;

void MenuSound::SetStringForItem(int iItem) { ShowSettingRow(iItem); }

void MenuSound::RotateSetting(int iItem, int direction) { StepSettingRow(iItem, direction); }

bool MenuSound::MouseUp(int iItem) { return ClickSettingsRowOrBack<MenuOptions>(iItem, kBack); }
