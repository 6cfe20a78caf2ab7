// SPDX-License-Identifier: MIT
// Every numeric setting at hostile values (outside its range, NaN, infinite,
// huge, negative) still builds a world, draws a racing frame with the
// cockpit and shows every menu: "_AsteroidsSmoothness" 100000 used to end in
// bad_alloc at each start, "_CockpitTimerFontSize" 100000 in the text canvas.
#include "gfx/GLError.h"
#include "core/Game.h"
#include "menus/Menu.h"
#include "menus/MenuGame.h"
#include "menus/MenuKeyboard.h"
#include "settings/GameSettings.h"
#include "settings/SettingsTable.h"
#include "menus/MenuTestSupport.h"
#include "world/Camera.h"
#include "world/Universe.h"
#include "support/SettingsStoreForTests.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <unistd.h>

namespace {

void WriteSettings(const std::string& text)
{
    std::ofstream(SettingsStoreForTests::FilePath(), std::ios::binary) << text;
}

// Stores the value as a hand edit or a damaged file would leave it.
void StoreHostile(const char* key, double value)
{
    WriteSettings("{}");
    SettingsStoreForTests::ReloadFromDisk();
    if (!std::isfinite(value)) {
        GameSettings::SetFloatParam(key, float(value)); // no file can hold these
        return;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%.17g", value);
    WriteSettings("{\"" + std::string(key) + "\": " + number + "}");
    SettingsStoreForTests::ReloadFromDisk();
}

bool IsFinite(const TQ3Vector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

using SettingRanges = MenuTest;

TEST_F(SettingRanges, HostileNumbersStillBuildAWorldACockpitAndEveryMenu)
{
    // Every screen the menus' walk finds, as a player reaches it.
    const std::vector<ScreenRoot> roots = GameScreens();
    const std::vector<WalkedScreen> screens = WalkScreens(roots);
    const double inf = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kSettingDefaultCount; ++i) {
        const SettingDefault& entry = kSettingDefaults[i];
        if (entry.kind != kSettingInt && entry.kind != kSettingFloat)
            continue;
        const double values[] = {
            entry.minValue - 1.0, entry.maxValue + 1.0, std::nan(""), inf, -inf, 1e300, -1e300, -1.0};
        for (double value : values) {
            SCOPED_TRACE(std::string(entry.szKey) + " = " + std::to_string(value));
            testing::internal::CaptureStderr(); // the range's log lines
            StoreHostile(entry.szKey, value);

            // A race: a new world with the settings as they now read, a
            // few ticks and frames with the cockpit.
            Game::pGame->SwitchToState(kGameStateMenu);
            Game::pGame->SwitchToState(kGameStateRacing);
            ASSERT_EQ(Game::pGame->GetState(), kGameStateRacing);
            for (int frame = 0; frame < 3; ++frame) {
                Game::pGame->Tick();
                Game::pGame->Render(kWidth, kHeight);
            }
            EXPECT_TRUE(IsFinite(Game::pGame->GetUniverse()->GetCamera()->m_pos));

            Game::pGame->SwitchToState(kGameStateMenu);
            for (const WalkedScreen& screen : screens)
                Reach(screen, roots);
            Menu::ClearCurrent();
            EXPECT_EQ(GLTakeError(), GLenum(GL_NO_ERROR));
            testing::internal::GetCapturedStderr();
        }
    }
    WriteSettings("{}");
    SettingsStoreForTests::ReloadFromDisk();
}
