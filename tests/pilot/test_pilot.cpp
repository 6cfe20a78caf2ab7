// SPDX-License-Identifier: MIT
// The par pilot finishes real fields at the default settings with a
// player's inputs only, and its recordings replay to the same finish.
#include "pilot/ReplayDriver.h"
#include "pilot/ParCommand.h"
#include "pilot/ParPilot.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "race/RecordStore.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "support/TestFolders.h"
#include "world/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class ParPilotTest : public ::testing::Test {
protected:
    void SetUp() override { GameSettings::Initialize(); }
    PrivateSettingsStore m_store;
};

// Every tick stays within what a pointer and the throttle keys can give.
void ExpectPlayerInputs(const Replay& replay)
{
    for (const ReplayRun& run : replay.runs) {
        const ReplayTick& tick = run.tick;
        EXPECT_LE(std::fabs(tick.turnX), 1.0f);
        EXPECT_LE(std::fabs(tick.turnY), 1.0f);
        EXPECT_TRUE(tick.turnX == 0.0f || std::fabs(tick.turnX) > 0.05f);
        EXPECT_TRUE(tick.turnY == 0.0f || std::fabs(tick.turnY) > 0.05f);
        const float fifths = tick.throttle * 5.0f;
        EXPECT_NEAR(fifths, std::round(fifths), 1.0e-4f);
        EXPECT_FALSE(tick.fPaused);
    }
}

} // namespace

TEST_F(ParPilotTest, FinishesFieldsAndItsRecordingsVerify)
{
    // Fields at the default density (on 0000-00S5 the ship wedges between rocks
    // near the last gate and must find its way out), and one where the dense
    // middle is thinned; on 0N1F-J9YR, the README's example, it is pinned
    // against a small rock by the last gate and must back off it.
    const struct {
        const char* code;
        float densityCenter;
    } cases[] = {
        {"0000-002T", 0.5f}, {"0000-009N", 0.5f}, {"0000-00S5", 0.5f}, {"0000-00A2", 0.25f}, {"0N1F-J9YR", 0.5f}};
    for (const auto& c : cases) {
        GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, c.densityCenter);
        uint32_t seed = 0;
        ASSERT_TRUE(SeedFromFieldCode(c.code, &seed));
        ParFlight flight;
        FlyParRace(seed, &flight);
        ASSERT_TRUE(flight.fFinished) << c.code;
        EXPECT_GT(flight.ms, 60000) << c.code;
        EXPECT_LT(flight.ms, 5 * 60000) << c.code;
        EXPECT_EQ(flight.replay.result.gates, Universe::kWaypointCount);
        EXPECT_EQ(flight.replay.result.ms, flight.ms);
        EXPECT_EQ(flight.asplitMs[Universe::kWaypointCount - 1], flight.ms);
        EXPECT_FALSE(flight.ghost.IsEmpty());
        ExpectPlayerInputs(flight.replay);

        // Through the text form, as `--par --out` writes it.
        Replay read;
        std::string why;
        ASSERT_TRUE(ReplayFromText(ReplayToText(flight.replay), &read, &why)) << why;
        EXPECT_EQ(VerifyReplay(read, stdout), 0) << c.code;
    }
    GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, 0.5f);
}

TEST_F(ParPilotTest, ATimeLimitEndsTheFlightAsNoPar)
{
    uint32_t seed = 0;
    ASSERT_TRUE(SeedFromFieldCode("0000-002T", &seed));
    Universe universe(seed);
    ParFlight flight;
    ParPilot(&universe, seed).Fly(&flight, 5.0);
    EXPECT_FALSE(flight.fFinished);
    EXPECT_GE(flight.ms, 5000);
    EXPECT_LT(flight.ms, 5100);

    ASSERT_TRUE(StoreParInRecord(seed, flight));
    FieldRecord record;
    ASSERT_TRUE(RecordStore().Load(seed, FieldSettingsFromStore(), &record));
    EXPECT_TRUE(record.par.fNone);
    EXPECT_FALSE(record.par.IsKnown());
    EXPECT_FALSE(record.par.IsWanted()); // never flown again and again
}
