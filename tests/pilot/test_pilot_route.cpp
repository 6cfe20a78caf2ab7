// SPDX-License-Identifier: MIT
// The pilot's planning on hand-placed fields: a route finds the one hole in a
// wall, and a ship pinned against rocks is given a way that leaves them all.
#include "pilot/PilotField.h"
#include "pilot/PilotRoute.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "support/TestFolders.h"
#include "world/Camera.h"
#include "world/Universe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class PilotPlanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSettings::Initialize();
        m_puniverse = std::make_unique<Universe>();
        m_puniverse->ClearField();
    }

    // An asteroid at a site of the field; it stands for its slot's periodic copies too.
    void Place(int x, int y, int z, float radius)
    {
        auto proid = std::make_unique<Roid>(m_puniverse.get());
        proid->SetSize(radius);
        const int layer = Universe::CoordToDensity(std::min(x, std::min(y, z)));
        m_puniverse->SetFieldSlot(x & 15, y & 15, z & 15, layer, std::move(proid));
    }

    PrivateSettingsStore m_store;
    std::unique_ptr<Universe> m_puniverse;
};

float Distance(const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST_F(PilotPlanTest, ARouteThreadsTheOneHoleInAWall)
{
    // A wall across z = 8 whose rocks leave no room for the ship between
    // them, but for one missing rock.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            if (x != 7 || y != 7)
                Place(x, y, 8, 0.45f);
    const PilotField field(*m_puniverse);
    const TQ3Vector3D apt[3] = {{5.0f, 5.0f, 4.0f}, {5.0f, 5.0f, 12.0f}, {5.0f, 5.0f, 14.0f}};
    ASSERT_FALSE(field.IsSegmentClear(apt[0], apt[1], 0.0f));

    PilotRoute route;
    PlanPilotRoute(field, apt, 3, &route);
    ASSERT_EQ(route.aiGatePoint.size(), 2u);
    ASSERT_EQ(route.aiGatePoint.back(), (int)route.apt.size() - 1);
    EXPECT_LT(Distance(route.apt[size_t(route.aiGatePoint[0])], apt[1]), 1.0e-4f);
    EXPECT_LT(Distance(route.apt.back(), apt[2]), 1.0e-4f);
    float nearestHole = 1.0e9f;
    for (size_t i = 0; i + 1 < route.apt.size(); ++i) {
        EXPECT_TRUE(field.IsSegmentClear(route.apt[i], route.apt[i + 1], 0.0f)) << "stretch " << i;
        EXPECT_GE(route.aArc[i + 1], route.aArc[i]);
        nearestHole = std::min(nearestHole, Distance(route.apt[i], {7.0f, 7.0f, 8.0f}));
    }
    EXPECT_LT(nearestHole, 0.5f);
    // Not far round: about the straight line through the hole.
    EXPECT_LT(route.aArc.back(), 1.2f * (2.0f * Distance(apt[0], {7.0f, 7.0f, 8.0f}) + 2.0f));
}

TEST_F(PilotPlanTest, APinnedShipIsGivenAWayOffEveryRockItTouches)
{
    const float shipRadius = m_puniverse->GetCamera()->m_radius;
    const float radius = 0.45f;
    Place(5, 5, 5, radius);
    Place(6, 5, 5, radius);
    const PilotField field(*m_puniverse);
    const TQ3Vector3D gate = {5.0f, 9.0f, 5.0f};
    const float crook = radius + shipRadius + 0.001f;
    const struct {
        const char* what;
        TQ3Vector3D p;
        bool fWay;
    } cases[] = {
        // Against one rock, on its side away from the gate.
        {"one rock", {5.0f, 5.0f - radius - shipRadius, 5.0f}, true},
        // In the crook between two rocks, touching both.
        {"two rocks", {5.5f, 5.0f - std::sqrt(crook * crook - 0.25f), 5.0f}, true},
        {"touching none", {5.0f, 7.5f, 5.0f}, false},
    };
    for (const auto& c : cases) {
        TQ3Vector3D way = {0.0f, 0.0f, 0.0f};
        ASSERT_EQ(field.WayOut(c.p, gate, 0.02f, &way), c.fWay) << c.what;
        if (!c.fWay)
            continue;
        EXPECT_NEAR(Distance(way, {0.0f, 0.0f, 0.0f}), 1.0f, 1.0e-4f) << c.what;
        // It leaves every rock near it, and the first stretch along it is clear.
        for (const TQ3Vector3D& site : {TQ3Vector3D{5.0f, 5.0f, 5.0f}, TQ3Vector3D{6.0f, 5.0f, 5.0f}}) {
            const TQ3Vector3D out = {c.p.x - site.x, c.p.y - site.y, c.p.z - site.z};
            if (Distance(c.p, site) - radius - shipRadius < 0.02f) {
                EXPECT_GT((way.x * out.x + way.y * out.y + way.z * out.z) / Distance(out, {0, 0, 0}), 0.2f) << c.what;
            }
        }
        const TQ3Vector3D ahead = {c.p.x + way.x * 0.5f, c.p.y + way.y * 0.5f, c.p.z + way.z * 0.5f};
        EXPECT_TRUE(field.IsSegmentClear(c.p, ahead, 0.0f)) << c.what;
    }
}
