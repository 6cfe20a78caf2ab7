// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// The sound settings, one row each (see SettingRow).
class MenuSound : public Menu {
public:
    enum Item {
        kSoundVolume,
        kMusicVolume,
        kBack = kMusicVolume + 2, // under a spacer
        kcItems
    };

    MenuSound();
    ~MenuSound() override;
    bool MouseUp(int iItem) override;
    void SetStringForItem(int iItem);
    void RotateSetting(int iItem, int direction = 1);
};
