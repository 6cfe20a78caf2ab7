// SPDX-License-Identifier: MIT
#include "WorldFixture.h"

#include <cstdlib>
#include <string>

#include "text/Overlay.h"
#include "math/util.h"
#include "world/Waypoint.h"

namespace {

// Drives the world by hand: a test places the ship with ShipTo, advances time with a tick and
// reads the result back. Tests about the end of a race go through GameTick, which reacts to a
// finish; the others call World().Tick directly, so nothing pauses the world behind their backs.
class Race : public EmptyWorld {
protected:
    // A tick as the game runs it: it asks after the tick whether the race
    // ended and plays its part, pausing the world and hiding its cockpit.
    void GameTick(double dt)
    {
        World().Tick(dt);
        // Asked after each tick, even once the race is over, so m_cFinishes would count a finish
        // reported twice.
        if (!World().TakeRaceFinished())
            return;
        ++m_cFinishes;
        // Read in the same call as the tick that ended the race, before any later tick can run.
        m_timeAtFinish = World().GetRaceTime();
        World().Pause();
        World().SetCockpitVisible(false);
    }

    int m_cFinishes = 0;
    // Negative until a finish is seen, which no race time can be mistaken for.
    double m_timeAtFinish = -1.0;

    // Looks the waypoint up on each call, so after a gate is touched it gives the next gate's
    // place. ShipTo names Body's own MoveTo, whatever the ship's class may declare itself.
    const TQ3Vector3D& GatePos() { return World().GetWaypoint()->m_pos; }
    void ShipTo(const TQ3Vector3D& p) { Ship().Body::MoveTo(p); }
    static std::string Text(const Overlay* poverlay) { return poverlay->GetString(); }
};

} // namespace

TEST_F(Race, ARaceStartsAtTheFirstGate)
{
    EXPECT_EQ(World().GetWaypointIndex(), 0);
    EXPECT_VEC_EQ(GatePos(), V(-3.5f, -3.5f, -5.5f));
    EXPECT_EQ(World().GetWaypoint()->m_radius, 0.6f);
    EXPECT_FALSE(World().IsPaused());
    EXPECT_TRUE(World().IsCockpitVisible());
    EXPECT_EQ(World().GetTimeElapsed(), 0.0);
    EXPECT_EQ(Ship().GetTargetVPct(), 0.0f);
    EXPECT_VEC_EQ(Ship().m_pos, V(-10, -10, -10));
}

TEST_F(Race, TouchingTheGateAdvancesExactlyOne)
{
    // The gate's radius is 0.6, yet the touch comes between 0.71 and 0.69 from its centre: about
    // 0.1 is added to the radius.
    ShipTo(V(GatePos().x + 0.71f, GatePos().y, GatePos().z)); // just out of reach
    GameTick(0.01);
    EXPECT_EQ(World().GetWaypointIndex(), 0);

    ShipTo(V(GatePos().x + 0.69f, GatePos().y, GatePos().z));
    GameTick(0.01);
    EXPECT_EQ(World().GetWaypointIndex(), 1);
    EXPECT_VEC_EQ(GatePos(), World().GetWaypointPos(1));
    GameTick(0.01); // still at the old place: nothing more
    GameTick(0.01);
    EXPECT_EQ(World().GetWaypointIndex(), 1);

    ShipTo(GatePos());
    GameTick(0.01);
    EXPECT_EQ(World().GetWaypointIndex(), 2);
    EXPECT_EQ(m_cFinishes, 0);
}

TEST_F(Race, TheEighthGateFinishesOnceWithTheTimeBeforeItsTick)
{
    // One gate falls per tick. A step of 0.25 is exact in binary, so the summed clock can be
    // compared with plain products.
    for (int gate = 0; gate < 8; ++gate) {
        EXPECT_EQ(World().GetWaypointIndex(), gate);
        ShipTo(GatePos());
        GameTick(0.25);
    }
    ASSERT_EQ(m_cFinishes, 1);
    // The eighth tick takes the clock to 2.0, but the race time stays at 1.75, the clock before
    // that tick.
    EXPECT_DOUBLE_EQ(m_timeAtFinish, 7 * 0.25);
    EXPECT_DOUBLE_EQ(World().GetGateTime(7), 7 * 0.25);
    EXPECT_DOUBLE_EQ(World().GetTimeElapsed(), 8 * 0.25);
    EXPECT_EQ(World().GetWaypointIndex(), 7);
    // The index stays at 7, but the waypoint no longer stands at the last gate's place on the
    // course.
    EXPECT_VEC_EQ(GatePos(), V(100.5f, 100.5f, 100.5f));
    EXPECT_TRUE(World().IsPaused());
    EXPECT_FALSE(World().IsCockpitVisible());

    // Even with the ship on the waypoint, paused ticks must neither finish the race again nor move
    // the clock.
    ShipTo(GatePos());
    for (int i = 0; i < 5; ++i)
        GameTick(0.25);
    EXPECT_EQ(m_cFinishes, 1);
    EXPECT_DOUBLE_EQ(m_timeAtFinish, 7 * 0.25);
    EXPECT_DOUBLE_EQ(World().GetTimeElapsed(), 8 * 0.25);
}

TEST_F(Race, PauseFreezesShipGateAndClock)
{
    // Full speed and a turn for one second, so that ship, gate and clock are all in motion when
    // the pause comes.
    World().PlayerWantsToGo(1.0f);
    World().PlayerWantsToTurn(0.2f, 0.1f);
    for (int i = 0; i < 30; ++i)
        World().Tick(1.0 / 30);
    World().Pause();
    const TQ3Vector3D pos = Ship().m_pos;
    const TQ3Quaternion shipRotation = Ship().m_rotation;
    const float speed = Ship().m_speed;
    const TQ3Quaternion gateRotation = World().GetWaypoint()->m_rotation;
    const double clock = World().GetTimeElapsed();
    for (int i = 0; i < 20; ++i)
        World().Tick(0.05);
    EXPECT_VEC_EQ(Ship().m_pos, pos);
    EXPECT_EQ(Ship().m_rotation.x, shipRotation.x);
    EXPECT_EQ(Ship().m_speed, speed);
    EXPECT_EQ(Ship().GetTargetVPct(), 1.0f);
    EXPECT_EQ(World().GetWaypoint()->m_rotation.y, gateRotation.y);
    EXPECT_EQ(World().GetTimeElapsed(), clock);
    // The frame rate is still measured while paused: 1 / 0.05 = 20.
    EXPECT_FLOAT_EQ(World().GetFPS(), 20.0f);

    World().Unpause();
    World().Tick(0.05);
    // Only the new tick counts; the second of paused ticks is not made up.
    EXPECT_DOUBLE_EQ(World().GetTimeElapsed(), clock + 0.05);
    EXPECT_NE(World().GetWaypoint()->m_rotation.y, gateRotation.y);
    EXPECT_NE(Ship().m_pos.x, pos.x);
}

TEST_F(Race, TheGateTurnsOnceEveryFourSeconds)
{
    // Held by reference, so facing() sees each tick's turn.
    const Waypoint& gate = *World().GetWaypoint();
    auto facing = [&gate] {
        return V(gate.m_ptLookAt.x - gate.m_pos.x, gate.m_ptLookAt.y - gate.m_pos.y, gate.m_ptLookAt.z - gate.m_pos.z);
    };
    for (int i = 0; i < 20; ++i)
        World().Tick(0.1);
    EXPECT_VEC_NEAR(facing(), V(0, 0, 1), 1e-5f); // half a turn in two seconds
    for (int i = 0; i < 20; ++i)
        World().Tick(0.1);
    EXPECT_VEC_NEAR(facing(), V(0, 0, -1), 1e-5f);
    EXPECT_VEC_EQ(gate.m_pos, World().GetWaypointPos(0)); // spins in place
}

TEST_F(Race, CourseLayoutAlternatesThePulledAxis)
{
    // Each call draws the next course from the world's generator.
    for (int i = 0; i < 300; ++i) {
        World().RandomizeWaypoints();
        EXPECT_VEC_EQ(World().GetWaypointPos(0), V(-3.5f, -3.5f, -5.5f));
        EXPECT_VEC_EQ(World().GetWaypointPos(6), V(108.5f, 108.5f, 108.5f));
        EXPECT_VEC_EQ(World().GetWaypointPos(7), V(14.5f, 14.5f, 14.5f));
        int previousAxis = -1;
        for (int k = 1; k <= 5; ++k) {
            const TQ3Vector3D p = World().GetWaypointPos(k);
            // For k = 2, two coordinates are 36.5 and the pulled one is 18.5. Halves of this size
            // are exact in a float, so == is enough.
            const float e = 18.0f * k + 0.5f, h = 9.0f * k + 0.5f;
            const float c[3] = {p.x, p.y, p.z};
            int axis = -1, cE = 0;
            for (int a = 0; a < 3; ++a) {
                if (c[a] == h)
                    axis = a;
                cE += c[a] == e;
            }
            ASSERT_NE(axis, -1) << "course " << i << " k " << k;
            EXPECT_EQ(cE, 2);
            // The first gate may pull any axis, as previousAxis starts at -1.
            EXPECT_NE(axis, previousAxis) << "course " << i << " k " << k;
            previousAxis = axis;
        }
    }
}

TEST_F(Race, ReadOutsFollowTheClockTheGateAndTheDistance)
{
    EXPECT_EQ(Text(World().GetCockpit().GetWaypointOverlay()), "1/8");
    EXPECT_EQ(Text(World().GetCockpit().GetTimerOverlay()), "");
    EXPECT_EQ(Text(World().GetCockpit().GetDistanceOverlay()), "");

    World().Tick(0.5);
    EXPECT_EQ(Text(World().GetCockpit().GetTimerOverlay()), "");      // empty through the first second
    EXPECT_EQ(Text(World().GetCockpit().GetDistanceOverlay()), "10"); // 10.23 from the start to the gate
    // The clock reaches 1.1 seconds in two steps, past the first full second.
    World().Tick(0.4);
    World().Tick(0.2);
    EXPECT_EQ(Text(World().GetCockpit().GetTimerOverlay()), " 0:01 ");

    ShipTo(GatePos());
    World().Tick(0.1);
    EXPECT_EQ(Text(World().GetCockpit().GetWaypointOverlay()), "2/8");
    // The second gate is now the target, so the distance runs from the last gate's place to it,
    // cut to a whole number: offsets of 4, 4 and 5 give 7.55, shown as 7.
    ShipTo(World().GetWaypointPos(7));
    World().Tick(0.1);
    EXPECT_EQ(Text(World().GetCockpit().GetDistanceOverlay()),
              std::to_string((int)std::sqrt(DistSquared(World().GetWaypointPos(1), World().GetWaypointPos(7)))));

    // The speed, to a tenth of a unit a second.
    EXPECT_EQ(Text(World().GetCockpit().GetSpeedOverlay()), "0.0 u/s");
    for (const auto& speed : {std::make_pair(2.46f, "2.5 u/s"), std::make_pair(4.0f, "4.0 u/s")}) {
        // The target is set to match the speed, as a share of 4, and the tick takes no time: the
        // read-out is refreshed with the speed unchanged. 2.46 shows as 2.5, so it is rounded, not
        // cut.
        Ship().SetVelocity(speed.first);
        Ship().SetTargetVPct(speed.first / 4.0f);
        World().Tick(0.0);
        EXPECT_EQ(Text(World().GetCockpit().GetSpeedOverlay()), speed.second);
    }
}
