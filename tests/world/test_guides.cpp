// SPDX-License-Identifier: MIT
// The guides a newcomer races by: where the gate marker stands, the
// compass's vertical cue, and the warning of a contact ahead.
#include "WorldFixture.h"

#include "math/Constants.h"
#include "settings/SettingKeys.h"
#include "support/TestFolders.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"
#include "world/SpaceDust.h"
#include "world/Waypoint.h"

namespace {

const TQ3Vector3D kOrigin = {0.0f, 0.0f, 0.0f};
const TQ3Vector3D kForward = {0.0f, 0.0f, -1.0f};
const TQ3Vector3D kUp = {0.0f, 1.0f, 0.0f};

} // namespace

// A ship at the origin facing -z in an 800 x 600 view (text scale 1, so the
// edge arrow keeps 28 pixels inside the view, and 96 above its bottom, clear
// of the cockpit).
TEST(GateMarkerPlacement, OnScreenAtTheProjectionAndOffScreenAtTheEdgeTheShortWayRound)
{
    const float kHalfPi = float(kPi / 2.0);
    // Half the view is tan(22.5 degrees) of the depth high, 4/3 of that wide.
    const float tanHalf = 0.41421356f;
    struct Case {
        const char* what;
        TQ3Vector3D gate;
        bool fOnScreen;
        float x, y, angle;
    };
    const Case cases[] = {
        {"dead ahead", {0, 0, -10}, true, 400, 300, 0},
        {"ahead, a little right", {1, 0, -10}, true, 400 + 0.1f / (tanHalf * 4 / 3) * 400, 300, 0},
        {"ahead, a little up", {0, 1, -10}, true, 400, 300 - 0.1f / tanHalf * 300, 0},
        {"right, level", {10, 0, 0}, false, 772, 300, 0},
        {"left, level", {-10, 0, 0}, false, 28, 300, float(kPi)},
        {"straight above", {0, 10, 0}, false, 400, 28, -kHalfPi},
        {"straight below", {0, -10, 0}, false, 400, 504, kHalfPi},
        {"ahead but far right of the view", {10, 0, -5}, false, 772, 300, 0},
        {"behind, a little right: turn right", {3, 0, 10}, false, 772, 300, 0},
        {"behind, below and left, as far each way", {-3, -3, 10}, false, 196, 504, 0.75f * float(kPi)},
        {"dead behind: up is as short as any", {0, 0, 10}, false, 400, 28, -kHalfPi},
        // The cockpit's read-outs take the bottom 16 %: the marker keeps
        // above them.
        {"ahead, low enough to be behind the cockpit: the arrow down over it",
         {0, -8 * tanHalf, -10},
         false,
         400,
         504,
         kHalfPi},
        {"ahead and low, but above the cockpit", {0, -5 * tanHalf, -10}, true, 400, 450, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GateMarkerPlace place;
        GateMarkerPlacement(kOrigin, kForward, kUp, c.gate, 800, 600, &place);
        EXPECT_EQ(place.fOnScreen, c.fOnScreen);
        EXPECT_NEAR(place.x, c.x, 0.5f);
        EXPECT_NEAR(place.y, c.y, 0.5f);
        if (!c.fOnScreen) {
            EXPECT_NEAR(place.angle, c.angle, 1e-3f);
        } else {
            EXPECT_GT(place.radius, 0.0f);
            EXPECT_LE(place.y + place.radius, 504.0f) << "the bracket stops above the cockpit";
        }
    }
}

// A larger cockpit takes more of the view's bottom: the marker keeps above
// it as it does above the smallest.
TEST(GateMarkerPlacement, KeepsAboveALargerCockpit)
{
    const float tanHalf = 0.41421356f;
    const TQ3Vector3D low = {0, -5 * tanHalf, -10}; // at y = 450 of 600
    GateMarkerPlace place;
    GateMarkerPlacement(kOrigin, kForward, kUp, low, 800, 600, &place);
    EXPECT_TRUE(place.fOnScreen);
    GateMarkerPlacement(kOrigin, kForward, kUp, low, 800, 600, &place, 0.3f);
    EXPECT_FALSE(place.fOnScreen) << "behind the larger cockpit: the arrow down instead";
    EXPECT_NEAR(place.y, 600 - 0.3f * 600, 0.5f);
    EXPECT_FLOAT_EQ(place.bottomShare, 0.3f);
}

TEST(GateMarkerPlacement, BracketGrowsAsTheGateNearsButStaysReadable)
{
    GateMarkerPlace nearGate, farGate, veryNear;
    GateMarkerPlacement(kOrigin, kForward, kUp, V(0, 0, -2), 800, 600, &nearGate);
    GateMarkerPlacement(kOrigin, kForward, kUp, V(0, 0, -40), 800, 600, &farGate);
    GateMarkerPlacement(kOrigin, kForward, kUp, V(0, 0, -0.2f), 800, 600, &veryNear);
    EXPECT_GT(nearGate.radius, farGate.radius);
    EXPECT_GE(farGate.radius, 14.0f) << "a distant gate keeps a bracket one can see";
    EXPECT_LE(veryNear.radius, 600 / 4.0f) << "a gate at the nose does not frame the whole view";
    GateMarkerPlace none;
    GateMarkerPlacement(kOrigin, kForward, kUp, V(0, 0, -10), 0, 600, &none);
    EXPECT_FALSE(none.fOnScreen);
}

// More than 30 degrees above or below the ship's level plane shows the cue,
// whatever way the ship itself is turned.
TEST(GateVerticalCue, ShowsWhenTheGateLiesSteeplyAboveOrBelow)
{
    const TQ3Vector3D tilted = {0.0f, std::sqrt(0.5f), std::sqrt(0.5f)}; // up of a ship pitched 45 degrees
    struct Case {
        float degrees; // the gate's elevation above the level plane
        TQ3Vector3D up;
        int cue;
    };
    const Case cases[] = {
        {0, kUp, 0},    {29, kUp, 0},   {31, kUp, 1},    {89, kUp, 1},      {90, kUp, 1},    {-29, kUp, 0},
        {-31, kUp, -1}, {-90, kUp, -1}, {31, tilted, 1}, {-31, tilted, -1}, {29, tilted, 0}, {-29, tilted, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Ahead along the ship's level forward (perpendicular to its up), raised.
        const TQ3Vector3D forward = c.up.y == 1.0f ? kForward : V(0.0f, std::sqrt(0.5f), -std::sqrt(0.5f));
        const float a = float(c.degrees * kPi / 180.0);
        const TQ3Vector3D gate = V(10 * (forward.x * std::cos(a) + c.up.x * std::sin(a)),
                                   10 * (forward.y * std::cos(a) + c.up.y * std::sin(a)),
                                   10 * (forward.z * std::cos(a) + c.up.z * std::sin(a)));
        EXPECT_EQ(GateVerticalCue(kOrigin, c.up, gate), c.cue);
    }
    EXPECT_EQ(GateVerticalCue(kOrigin, kUp, kOrigin), 0) << "a gate at the ship has no direction";
}

using Guides = EmptyWorld;

// A pilot that reads only the marker: it steers toward the bracket, or the
// way the edge arrow points, and must reach each gate from any start.
TEST_F(Guides, FollowingTheMarkerReachesTheGate)
{
    const TQ3Vector3D gate = World().GetWaypointPos(0);
    const struct {
        const char* what;
        TQ3Vector3D offset; // where the ship starts, from the gate; it faces +x
    } starts[] = {
        {"gate ahead", {-12, 0, 0}},
        {"gate behind", {12, 0, 0}},
        {"gate steeply below", {-2, 12, 0}},
        {"gate steeply above, to the side", {0, -12, 3}},
    };
    for (const auto& s : starts) {
        SCOPED_TRACE(s.what);
        m_puniverse = std::make_unique<Universe>();
        World().ClearField();
        const TQ3Vector3D start = V(gate.x + s.offset.x, gate.y + s.offset.y, gate.z + s.offset.z);
        Ship().SetPos(start);
        Ship().m_ptLookAt = V(start.x + 1, start.y, start.z);
        Ship().TurnToFace(start.x + 1, start.y, start.z);
        World().PlayerWantsToGo(0.4f);
        bool fReached = false;
        for (int i = 0; i < 60 * 120 && !fReached; ++i) {
            GateMarkerPlace place;
            World().GetGateMarkerPlace(800, 600, &place);
            float dx, dy;
            if (place.fOnScreen) {
                dx = (place.x - 400) / 400;
                dy = (300 - place.y) / 300;
            } else {
                dx = std::cos(place.angle);
                dy = -std::sin(place.angle);
            }
            World().PlayerWantsToTurn(dx, dy);
            World().Tick(1.0 / 60);
            fReached = World().CountGatesTouched() > 0;
        }
        EXPECT_TRUE(fReached);
    }
}

// The warning looks ahead along the heading at the present speed.
class Danger : public EmptyWorld {
protected:
    // Faces -z at 4 units a second from (5, 5, z), a rock of radius 0.6
    // at (5 + side, 5, 5).
    void FlyAt(float z, float side)
    {
        PlaceRoid(World(), 5, 5, 5, 0.6f);
        if (side != 0.0f) {
            World().ClearField();
            PlaceRoid(World(), 5, 5, 5, 0.6f);
        }
        Ship().SetPos(V(5 - side, 5, z));
        Ship().m_ptLookAt = V(5 - side, 5, z - 1);
        Q3Quaternion_SetIdentity(&Ship().m_rotation);
        Ship().SetTargetVPct(1.0f);
        Ship().SetVelocity(4.0f);
    }
};

TEST_F(Danger, ForeseesTheContactAheadAndItsDistance)
{
    const struct {
        const char* what;
        float z, side;
        float distance; // negative: clear
    } cases[] = {
        {"beyond the foresight's 6 units", 12.0f, 0.0f, -1.0f},
        {"4.3 units ahead", 10.0f, 0.0f, 10.0f - 5.0f - 0.7f},
        {"at the nose", 5.8f, 0.0f, 0.1f},
        {"a near miss, 0.05 clear of the rock", 10.0f, 0.75f, -1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlyAt(c.z, c.side);
        const float distance = DangerWarning::ForeseeContact(World(), Ship());
        if (c.distance < 0.0f) {
            EXPECT_LT(distance, 0.0f);
        } else {
            EXPECT_NEAR(distance, c.distance, 0.02f);
        }
    }
    FlyAt(10.0f, 0.0f);
    Ship().SetVelocity(0.0f);
    EXPECT_LT(DangerWarning::ForeseeContact(World(), Ship()), 0.0f) << "a ship at rest foresees only its minimum reach";
}

TEST_F(Danger, WarnsBeforeTheRefusalAndTonesOncePerApproach)
{
    const DangerWarning* pwarning = World().GetDangerWarning();
    ASSERT_NE(pwarning, nullptr) << "on by default";
    FlyAt(14.0f, 0.0f);
    double firstWarning = -1.0, refused = -1.0;
    float lastLevel = 0.0f;
    for (int i = 0; i < 60 * 5 && refused < 0.0; ++i) {
        World().Tick(1.0 / 60);
        if (World().GetCockpit().GetRefusalFlash() > 0.0f) {
            refused = World().GetTimeElapsed();
            break;
        }
        if (pwarning->GetLevel() > 0.0f && firstWarning < 0.0)
            firstWarning = World().GetTimeElapsed();
        if (firstWarning >= 0.0) {
            EXPECT_GE(pwarning->GetLevel(), lastLevel) << "it grows as the rock nears";
            lastLevel = pwarning->GetLevel();
        }
    }
    ASSERT_GE(firstWarning, 0.0);
    ASSERT_GE(refused, 0.0);
    EXPECT_NEAR(refused - firstWarning, DangerWarning::kForesightSeconds, 0.05) << "it sees what the step will meet";
    EXPECT_EQ(pwarning->CountTones(), 1) << "one tone for one approach";

    // Stopped against the rock: still warned of it, strongly, but the tone
    // does not sound again.
    for (int i = 0; i < 60; ++i)
        World().Tick(1.0 / 60);
    EXPECT_GT(pwarning->GetLevel(), 0.9f) << "the rock at the nose, however slow the ship";
    EXPECT_EQ(pwarning->CountTones(), 1);
    // Turned away: clear, and the glow fades.
    Ship().TurnToFace(5.0f, 10.0f, Ship().m_pos.z);
    for (int i = 0; i < 30; ++i)
        World().Tick(1.0 / 60);
    EXPECT_EQ(pwarning->GetLevel(), 0.0f);
}

// The tick that touches the last gate ends the race: it starts no warning
// (and no tone) even with a rock ahead, and the finish is told once.
TEST_F(Danger, TheFinishingTickStartsNoWarning)
{
    const DangerWarning* pwarning = World().GetDangerWarning();
    ASSERT_NE(pwarning, nullptr);
    ASSERT_TRUE(World().StartFromGate(Universe::kWaypointCount - 1));
    FlyAt(7.0f, 0.0f);
    World().GetWaypoint()->SetPos(Ship().m_pos);
    World().Tick(1.0 / 60);
    ASSERT_TRUE(World().IsRaceFinished());
    EXPECT_EQ(pwarning->GetLevel(), 0.0f);
    EXPECT_EQ(pwarning->CountTones(), 0);
    EXPECT_TRUE(World().TakeRaceFinished());
    EXPECT_FALSE(World().TakeRaceFinished()) << "told once";
    EXPECT_DOUBLE_EQ(World().GetRaceTime(), 0.0) << "the clock at the touch";

    // Nobody stopped this world: the next tick sees the rock as before.
    World().Tick(1.0 / 60);
    EXPECT_GT(pwarning->GetLevel(), 0.0f);
    EXPECT_EQ(pwarning->CountTones(), 1);
    EXPECT_FALSE(World().TakeRaceFinished());
    EXPECT_DOUBLE_EQ(World().GetRaceTime(), 0.0);
}

// The whole sight: the rock met, the open turn and the reach of a slow ship.
// Rocks of radius 0.6 (the largest) on sites of an empty field; the ship
// faces -z from (5, 5, z).
TEST_F(Danger, FindsTheRockItMeetsAndTheOpenWayRound)
{
    struct Rock {
        int x, y, z;
    };
    const struct {
        const char* what;
        float z, speed;
        std::vector<Rock> rocks;
        TQ3Vector3D goal;
        bool fContact;
        Rock found;      // the rock bracketed
        float right, up; // the side the open way lies toward; 0, 0: any
    } cases[] = {
        {"a lone rock, goal beyond it to the right: round it to the right",
         9.0f,
         4.0f,
         {{5, 5, 5}},
         V(20, 5, -20),
         true,
         {5, 5, 5},
         1,
         0},
        {"the same rock, goal to the left: left", 9.0f, 4.0f, {{5, 5, 5}}, V(-20, 5, -20), true, {5, 5, 5}, -1, 0},
        {"the nearer of two in line", 9.0f, 4.0f, {{5, 5, 3}, {5, 5, 6}}, V(5, 5, -20), true, {5, 5, 6}, 0, 0},
        {"a wall on the right and above: left or down, goal to the right",
         8.0f,
         4.0f,
         {{5, 5, 5}, {6, 5, 5}, {7, 5, 5}, {6, 6, 5}, {5, 6, 5}, {6, 4, 5}, {7, 6, 5}, {7, 4, 5}},
         V(20, 5, -20),
         true,
         {5, 5, 5},
         -1,
         -1},
        {"a rock 0.3 beyond the nose of a ship at rest",
         5.0f + 0.6f + 0.1f + 0.3f,
         0.0f,
         {{5, 5, 5}},
         V(5, 5, -20),
         true,
         {5, 5, 5},
         0,
         0},
        {"at a fifth of top speed, 0.7 ahead: still within the minimum reach",
         5.0f + 0.7f + 0.7f,
         0.8f,
         {{5, 5, 5}},
         V(5, 5, -20),
         true,
         {5, 5, 5},
         0,
         0},
        {"at rest, 2 units away: beyond the minimum reach",
         5.0f + 0.7f + 2.0f,
         0.0f,
         {{5, 5, 5}},
         V(5, 5, -20),
         false,
         {0, 0, 0},
         0,
         0},
    };
    EXPECT_NEAR(DangerWarning::MinimumReach(World(), Ship()), 4 * 0.1f + 0.6f, 1e-5f) << "two ship lengths and a rock";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World().ClearField();
        for (const Rock& rock : c.rocks)
            PlaceRoid(World(), rock.x, rock.y, rock.z, 0.6f);
        Ship().SetPos(V(5, 5, c.z));
        Ship().m_ptLookAt = V(5, 5, c.z - 1);
        Q3Quaternion_SetIdentity(&Ship().m_rotation);
        Ship().m_up = kUp;
        Ship().SetVelocity(c.speed);
        DangerSight sight;
        DangerWarning::Foresee(World(), Ship(), c.goal, &sight);
        ASSERT_EQ(sight.contactDistance >= 0.0f, c.fContact);
        if (!c.fContact)
            continue;
        ASSERT_TRUE(sight.fRock);
        EXPECT_VEC_NEAR(sight.rockCentre, V(float(c.found.x), float(c.found.y), float(c.found.z)), 1e-5f);
        EXPECT_FLOAT_EQ(sight.rockRadius, 0.6f);
        ASSERT_TRUE(sight.fOpen);
        if (c.right != 0 || c.up != 0) {
            EXPECT_GT(sight.openRight * c.right + sight.openUp * c.up, 0.1f)
                << "went " << sight.openRight << " right, " << sight.openUp << " up";
        }
        // The way chosen is clear for the whole reach.
        Ship().m_ptLookAt = V(5 + sight.openHeading.x, 5 + sight.openHeading.y, c.z + sight.openHeading.z);
        EXPECT_LT(DangerWarning::ForeseeContact(World(), Ship()), 0.0f);
    }
}

// Where the sight's marks stand on screen, for a ship facing -z from
// (5 + dx, 5 + dy, z) toward a goal straight ahead and a rock of radius 0.6
// at (5, 5, 5), in a 1280 x 720 view: the bracket on the rock's projection
// (slid inward only as far as keeps it whole in the view and above the
// cockpit's band), the chevron by the centre on the rock's far side.
TEST_F(Danger, MarksTheRockWhereItIsAndPointsTheOpenWay)
{
    const int width = 1280, height = 720;
    const float w = float(width), h = float(height), bottom = (1.0f - kMarkerBottomShare) * h;
    const struct {
        const char* what;
        float dx, dy, z;
        int rockRight, rockUp; // the side of the view's centre the rock is on
        bool fCentred;         // the bracket sits exactly on the projection
    } cases[] = {
        {"rock a little left: bracket left, chevron right", 0.4f, 0.0f, 10.0f, -1, 0, true},
        {"rock a little right: chevron left", -0.4f, 0.0f, 10.0f, 1, 0, true},
        {"rock above: chevron down", 0.0f, -0.4f, 10.0f, 0, 1, true},
        {"rock below: chevron up", 0.0f, 0.4f, 10.0f, 0, -1, true},
        {"rock up and to the left: chevron down and right", 0.3f, -0.3f, 10.0f, -1, 1, true},
        {"rock near the view's bottom: a smaller bracket, still on it", 0.0f, 0.5f, 7.5f, 0, -1, true},
        {"rock at the left edge, close: bracket inside the view", 0.65f, 0.0f, 5.9f, -1, 0, false},
        {"rock below the view, close: bracket kept above the cockpit", 0.0f, 0.6f, 6.0f, 0, -1, false},
        {"stopped at a rock's face: a bracket the view holds, a way off it", 0.0f, 0.0f, 5.72f, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World().ClearField();
        PlaceRoid(World(), 5, 5, 5, 0.6f);
        const TQ3Vector3D ship = V(5 + c.dx, 5 + c.dy, c.z);
        Ship().SetPos(ship);
        Ship().m_ptLookAt = V(ship.x, ship.y, c.z - 1);
        Q3Quaternion_SetIdentity(&Ship().m_rotation);
        Ship().m_up = kUp;
        Ship().SetVelocity(4.0f);
        DangerSight sight;
        DangerWarning::Foresee(World(), Ship(), V(ship.x, ship.y, -20), &sight);
        ASSERT_GE(sight.contactDistance, 0.0f);
        DangerSightPlace place;
        DangerSightPlacement(sight, ship, kForward, kUp, width, height, &place);

        ASSERT_TRUE(place.fBracket);
        const float r = place.bracketRadius;
        EXPECT_GE(r, 12.0f);
        EXPECT_GE(place.bracketX - r, 0.0f);
        EXPECT_LE(place.bracketX + r, w);
        EXPECT_GE(place.bracketY - r, 0.0f);
        EXPECT_LE(place.bracketY + r, bottom) << "the bracket keeps out of the cockpit's band";
        float x, y, ahead;
        ASSERT_TRUE(ProjectIntoView(ship, kForward, kUp, V(5, 5, 5), width, height, &x, &y, &ahead));
        if (c.fCentred) {
            EXPECT_NEAR(place.bracketX, x, 0.5f);
            EXPECT_NEAR(place.bracketY, y, 0.5f);
        }
        // On the rock's side of the centre (or, slid in, still toward it).
        if (c.rockRight != 0) {
            EXPECT_GT((place.bracketX - w / 2.0f) * float(c.rockRight), 0.0f);
        }
        if (c.rockUp != 0) {
            EXPECT_GT((h / 2.0f - place.bracketY) * float(c.rockUp), 0.0f);
        }

        ASSERT_TRUE(place.fChevron);
        // It points away from the rock, the way its own path was found clear.
        const float away = -(place.chevronDx * float(c.rockRight) - place.chevronDy * float(c.rockUp));
        if (c.rockRight != 0 || c.rockUp != 0) {
            EXPECT_GT(away, 0.5f) << "points " << place.chevronDx << ", " << place.chevronDy;
        }
        EXPECT_NEAR(place.chevronDx * place.chevronDx + place.chevronDy * place.chevronDy, 1.0f, 1e-4f);
        EXPECT_NEAR(place.chevronX, w / 2.0f + place.chevronDx * 0.11f * h, 0.5f) << "by the view's centre";
        EXPECT_NEAR(place.chevronY, h / 2.0f + place.chevronDy * 0.11f * h, 0.5f);
        EXPECT_LT(place.chevronY + place.chevronSize, bottom);
    }

    // A clear path marks nothing.
    DangerSight clear;
    DangerSightPlace place;
    DangerSightPlacement(clear, V(5, 5, 20), kForward, kUp, width, height, &place);
    EXPECT_FALSE(place.fBracket);
    EXPECT_FALSE(place.fChevron);
}

TEST_F(Danger, NearMissesAndBriefClearancesDoNotKeepTheToneGoing)
{
    const DangerWarning* pwarning = World().GetDangerWarning();
    ASSERT_NE(pwarning, nullptr);
    FlyAt(14.0f, 0.75f);
    for (int i = 0; i < 60 * 4; ++i)
        World().Tick(1.0 / 60);
    EXPECT_EQ(pwarning->CountTones(), 0) << "flying past a rock that the path clears";
    EXPECT_EQ(pwarning->GetLevel(), 0.0f);
    EXPECT_EQ(World().GetCockpit().GetRefusalFlash(), 0.0f);

    // Heading at a rock, away for a moment, back: still the one tone.
    FlyAt(9.0f, 0.0f);
    World().Tick(1.0 / 60);
    EXPECT_EQ(pwarning->CountTones(), 1);
    Ship().SetVelocity(0.0f);
    Ship().SetTargetVPct(0.0f);
    for (int i = 0; i < 20; ++i) // a third of a second clear
        World().Tick(1.0 / 60);
    Ship().SetVelocity(4.0f);
    World().Tick(1.0 / 60);
    EXPECT_EQ(pwarning->CountTones(), 1);
    Ship().SetVelocity(0.0f);
    for (int i = 0; i < 60; ++i) // clear for a second: the next approach tones again
        World().Tick(1.0 / 60);
    Ship().SetVelocity(4.0f);
    World().Tick(1.0 / 60);
    EXPECT_EQ(pwarning->CountTones(), 2);
}

TEST_F(Danger, SwitchedOffThereIsNoWarningNoMarkerAndNoLine)
{
    const PrivateSettingsStore store;
    GameSettings::SetIntParam(SettingKey::kDangerWarning, 0);
    GameSettings::SetIntParam(SettingKey::kGateMarker, 0);
    GameSettings::SetIntParam(SettingKey::kRacingLine, 0);
    Universe world;
    EXPECT_EQ(world.GetDangerWarning(), nullptr);
    EXPECT_EQ(world.GetGateMarker(), nullptr);
    GhostPath path;
    path.Append({0, 0.0f, 0.0f, 0.0f});
    path.Append({100, 0.0f, 0.0f, -1.0f});
    const int64_t asplitMs[Universe::kWaypointCount] = {100, 100, 100, 100, 100, 100, 100, 100};
    world.SetRacingLine(path, asplitMs);
    EXPECT_EQ(world.GetRacingLine(), nullptr) << "no line while Racing Line is off";
}

// The racing line shows the pilot's path ahead of the ship on the leg the
// ship is flying: out along -z to the first gate, then back the same way to
// the second. It ends in the gate flown for, never on along the next leg.
TEST(RacingLine, BeadsFollowThePathAheadOnTheLegBeingFlown)
{
    GhostPath path;
    for (int i = 0; i <= 160; ++i) {
        const float t = float(i) / 10.0f;
        path.Append({int64_t(i) * 100, 0.0f, 0.0f, t <= 8.0f ? -3.0f * t : -24.0f + 3.0f * (t - 8.0f)});
    }
    const int64_t asplitMs[8] = {8000, 16000, 16001, 16002, 16003, 16004, 16005, 16006};
    RacingLine line(path, asplitMs);
    const struct {
        const char* what;
        TQ3Vector3D ship;
        int cGates;
        TQ3Vector3D gate;
        float firstZ, lastZ; // the first and last bead's z
        size_t cBeadsAtLeast;
    } cases[] = {
        {"at the start: six seconds of it", V(0, 0, 0), 0, V(0, 0, -24), -0.6f, -18.0f, 20},
        {"off to the side, halfway: up to the gate, not back", V(2, 0, -12), 0, V(0, 0, -24), -12.6f, -24.0f, 15},
        {"the same place, on the way back", V(0, 0, -12), 1, V(0, 0, 0), -11.4f, 0.0f, 15},
        {"past the gate untouched: the gate itself", V(0, 0, -30), 0, V(0, 0, -24), -24.0f, -24.0f, 1},
        {"past the pilot's finish: the last gate", V(0, 0, 5), 1, V(0, 0, 0), 0.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line.Update(c.ship, c.cGates, c.gate);
        const std::vector<TQ3Vector3D>& abead = line.GetBeads();
        ASSERT_GE(abead.size(), c.cBeadsAtLeast);
        EXPECT_NEAR(abead.front().z, c.firstZ, 0.01f);
        EXPECT_NEAR(abead.back().z, c.lastZ, RacingLine::kBeadSpacing);
        for (size_t i = 1; i < abead.size(); ++i) {
            EXPECT_NEAR(
                Length(V(abead[i].x - abead[i - 1].x, abead[i].y - abead[i - 1].y, abead[i].z - abead[i - 1].z)),
                RacingLine::kBeadSpacing, 0.01f);
            EXPECT_EQ(abead[i].x, 0.0f);
        }
        TQ3Vector3D next;
        ASSERT_TRUE(line.GetNextBead(&next));
        if (abead.size() > 1)
            EXPECT_GE(Length(V(next.x - c.ship.x, next.y - c.ship.y, next.z - c.ship.z)),
                      RacingLine::kNextBeadDistance);
        else
            EXPECT_VEC_NEAR(next, c.gate, 1e-5f) << "with nothing else, the cue points at the gate";
    }

    // The pilot touched the gate at its sphere's edge: the line goes on into
    // the gate's centre, so following it to its end touches the gate.
    const TQ3Vector3D gate = V(0.4f, 0.0f, -24.4f);
    line.Update(V(0, 0, -20), 0, gate);
    const std::vector<TQ3Vector3D>& abead = line.GetBeads();
    ASSERT_GE(abead.size(), 2u);
    EXPECT_VEC_NEAR(abead.back(), gate, 1e-5f);
    for (size_t i = 1; i < abead.size(); ++i)
        EXPECT_LE(Length(V(abead[i].x - abead[i - 1].x, abead[i].y - abead[i - 1].y, abead[i].z - abead[i - 1].z)),
                  1.5f * RacingLine::kBeadSpacing);
}

// Where the pilot circled before finding its way on, the line cuts the loop
// out with a straight hop, when the hop is clear of rocks; a bend that is no
// detour stays as flown.
TEST(RacingLine, CutsOutTheLoopsThePilotFlewWhereAHopIsClear)
{
    // Out along -z to z = -10, once round a circle of radius 1.5 back to
    // where it left the line, then on to the gate at z = -20; 3 units a
    // second.
    GhostPath path;
    int64_t ms = 0;
    auto add = [&](float x, float y, float z) { path.Append({ms += 100, x, y, z}); };
    for (int i = 0; i <= 33; ++i)
        add(0.0f, 0.0f, -0.3f * float(i));
    for (int i = 1; i < 31; ++i) {
        const float a = float(i) / 31.0f * 2.0f * float(kPi);
        add(1.5f - 1.5f * std::cos(a), 0.0f, -9.9f - 1.5f * std::sin(a));
    }
    for (int i = 0; i <= 33; ++i)
        add(0.0f, 0.0f, -9.9f - 0.3f * float(i));
    const TQ3Vector3D gate = V(0, 0, -19.8f);
    const int64_t asplitMs[8] = {ms, ms + 1, ms + 2, ms + 3, ms + 4, ms + 5, ms + 6, ms + 7};
    auto offTheAxis = [](const RacingLine& line) {
        float most = 0.0f;
        for (const TQ3Vector3D& bead : line.GetBeads())
            most = std::max(most, std::fabs(bead.x));
        return most;
    };

    RacingLine cut(path, asplitMs);
    int cHops = 0;
    cut.EraseLoops([&](const TQ3Vector3D&, const TQ3Vector3D&) {
        ++cHops;
        return true;
    });
    EXPECT_GT(cHops, 0);
    EXPECT_LT(cut.GetPath().Points().size(), path.Points().size());
    cut.Update(V(0, 0, -8), 0, gate);
    // At most its last stretch back onto the line stays, where the hop lands.
    EXPECT_LT(offTheAxis(cut), 1.0f) << "the loop is gone";
    EXPECT_NEAR(cut.GetBeads().back().z, gate.z, 0.01f) << "six seconds on at the pilot's pace reach the gate";

    RacingLine blocked(path, asplitMs);
    blocked.EraseLoops([](const TQ3Vector3D&, const TQ3Vector3D&) { return false; });
    EXPECT_EQ(blocked.GetPath().Points().size(), path.Points().size());
    blocked.Update(V(0, 0, -8), 0, gate);
    EXPECT_GT(offTheAxis(blocked), 2.5f) << "no clear hop: the loop stays";

    // A wide bend, 1 unit off the straight over 10: no detour to cut.
    GhostPath bend;
    for (int i = 0; i <= 40; ++i) {
        const float t = float(i) / 40.0f;
        bend.Append({int64_t(i) * 100, 4.0f * t * (1.0f - t), 0.0f, -10.0f * t});
    }
    const int64_t abendSplitMs[8] = {4000, 4001, 4002, 4003, 4004, 4005, 4006, 4007};
    RacingLine kept(bend, abendSplitMs);
    kept.EraseLoops([](const TQ3Vector3D&, const TQ3Vector3D&) { return true; });
    EXPECT_EQ(kept.GetPath().Points().size(), bend.Points().size());
}

// The dust stands still in space: a ship moving through it leaves each speck
// where it is until the speck falls out of the cube round the ship, and then
// it comes back on the far side; more of it shows the faster the ship goes.
TEST(SpaceDust, SpecksStandStillAndWrapRoundTheShip)
{
    SpaceDust dust;
    dust.Follow(V(0, 0, 0));
    const std::vector<TQ3Vector3D> before = dust.GetSpecks();
    const float half = SpaceDust::kCubeSize / 2.0f;
    dust.Follow(V(0, 0, -1.0f));
    int cStill = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const TQ3Vector3D& p = dust.GetSpecks()[i];
        EXPECT_LE(std::fabs(p.x), half);
        EXPECT_LE(std::fabs(p.y), half);
        EXPECT_LE(std::fabs(p.z + 1.0f), half);
        if (before[i].z < half - 1.0f) {
            EXPECT_VEC_EQ(p, before[i]) << "inside the cube still: unmoved";
            ++cStill;
        } else {
            EXPECT_NEAR(p.z, before[i].z - SpaceDust::kCubeSize, 1e-4f) << "left behind: ahead again";
        }
    }
    EXPECT_GT(cStill, int(before.size()) * 3 / 4);
    const float ashares[] = {0.0f, 0.25f, 1.0f, 2.0f};
    const int acounts[] = {0, SpaceDust::kSpecks / 4, SpaceDust::kSpecks, SpaceDust::kSpecks};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(SpaceDust::CountShown(ashares[i]), acounts[i]) << ashares[i];
}
