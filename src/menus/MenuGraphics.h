// SPDX-License-Identifier: MIT
#pragma once

#include "menus/Menu.h"

// The graphics settings, one row each (see SettingRow).
class MenuGraphics : public Menu {
public:
    enum Item {
        kViewDistance,
        kAsteroidDetail,
        kAsteroidDensity,
        kGhost = kAsteroidDensity + 2, // under a spacer
        kShipLight,
        kGateMarker,
        kDangerWarning,
        kSplitColours,
        kRenderScale,
        kRacingLine,
        kSpeedEffects,
        kCockpitSize,
        kBack,
        kcItems
    };

    MenuGraphics();
    ~MenuGraphics() override;
    bool MouseUp(int iItem) override;
    void SetStringForItem(int iItem);
    void RotateSetting(int iItem, int direction = 1);
};
