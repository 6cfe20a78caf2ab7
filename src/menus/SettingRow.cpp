// SPDX-License-Identifier: MIT
#include "menus/SettingRow.h"

#include "menus/MenuText.h"
#include "settings/GameSettings.h"

#include <cmath>

// Maps a stored setting to one of its row's levels, and a step back to a stored value. Text and
// stepping both start from SettingRowLevel, which reads the store afresh, so a step moves on from
// the level shown. Integers are read as floats so that one comparison serves both types.
static float StoredValue(const SettingRow& row)
{
    return row.type == StoredAs::kFloat ? GameSettings::GetFloatParam(row.szKey)
                                        : float(GameSettings::GetIntParam(row.szKey));
}

int SettingRowLevel(const SettingRow& row)
{
    const float value = StoredValue(row);
    const SettingLevel* alevel = row.levels.alevel;
    const int cLevels = row.levels.cLevels;
    if (row.rule == LevelRule::kNearest) {
        int best = 0;
        // The strict comparison leaves a tie with the lower level.
        for (int i = 1; i < cLevels; ++i)
            if (std::fabs(alevel[i].value - value) < std::fabs(alevel[best].value - value))
                best = i;
        return best;
    }
    if (row.rule == LevelRule::kZeroIsFirst && value == 0.0f)
        return 0;
    // Starting at 1 keeps a small nonzero value, even a negative one, from showing as the first
    // level.
    int reached = row.rule == LevelRule::kZeroIsFirst ? 1 : 0;
    for (int i = reached + 1; i < cLevels; ++i)
        if (value >= alevel[i].value)
            reached = i;
    return reached;
}

std::string SettingRowText(const SettingRow& row)
{
    const SettingLevel& level = row.levels.alevel[SettingRowLevel(row)];
    std::string shown;
    if (row.cDecimals < 0)
        shown = MenuString(level.word);
    else
        shown = LocalDecimal(double(level.value * row.fShowScale), row.cDecimals);
    if (row.szUnitFormat != nullptr)
        shown = Formatted(MenuString(row.szUnitFormat), shown);
    return MenuString(row.szLabel) + "  " + shown;
}

void StepSettingLevel(const SettingRow& row, int direction)
{
    const int cLevels = row.levels.cLevels;
    // Going down adds cLevels - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative: with 4 levels, level 0 gives (0 + 3) % 4 = 3.
    const int iLevel = (SettingRowLevel(row) + (direction < 0 ? cLevels - 1 : 1)) % cLevels;
    const float value = row.levels.alevel[iLevel].value;
    if (row.type == StoredAs::kFloat)
        GameSettings::SetFloatParam(row.szKey, value);
    else
        GameSettings::SetIntParam(row.szKey, int(value));
    // Called after the store is written, with the level's index and not its value.
    if (row.pfnAlsoStore != nullptr)
        row.pfnAlsoStore(iLevel);
}
