// SPDX-License-Identifier: MIT
#include "WorldFixture.h"

#include <limits>

#include "text/Overlay.h"
#include "world/Waypoint.h"

namespace {

const float kInvSqrt3 = 1.0f / std::sqrt(3.0f);

// Facing crossed with up gives the ship's right: (0, 0, -1) x (0, 1, 0) = (1, 0, 0). Swapping the
// arguments would give left.
TQ3Vector3D Cross(const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

TQ3Vector3D FacingOf(const Camera& ship)
{
    TQ3Vector3D facing;
    ship.GetFacingNormal(&facing);
    return facing;
}

} // namespace

using Flight = EmptyWorld;

TEST_F(Flight, FullThrottleFromTheStartAlongTheDiagonal)
{
    // One call is enough: the throttle stands over the ticks that follow until something changes
    // it.
    World().PlayerWantsToGo(1.0f);
    for (int i = 0; i < 10; ++i)
        World().Tick(0.1);
    // Speeds 0.03, 0.06, ... 0.3 for 0.1 s each: 0.165 units along (1, 1, 1).
    const float p10 = -10.0f + 0.165f * kInvSqrt3;
    // The sum 0.003 * 55 = 0.165 holds only if a tick raises the speed before it moves the ship;
    // moving first would give 0.135.
    EXPECT_VEC_NEAR(Ship().m_pos, V(p10, p10, p10), 1e-5f);
    EXPECT_NEAR(Ship().m_speed, 0.3f, 1e-5f);

    for (int i = 10; i < 200; ++i)
        World().Tick(0.1);
    // Top speed 4 from the 134th tick on: 0.003 * 133 * 134 / 2 + 67 * 0.4.
    const float p200 = -10.0f + 53.533f * kInvSqrt3;
    EXPECT_VEC_NEAR(Ship().m_pos, V(p200, p200, p200), 2e-3f);
    // Equality can be exact because the speed is capped: the 134th step would reach 4.02 and is
    // held at 4. The position sums 200 rounded steps and so needs its wider tolerance.
    EXPECT_EQ(Ship().m_speed, 4.0f);
    EXPECT_VEC_NEAR(FacingOf(Ship()), V(kInvSqrt3, kInvSqrt3, kInvSqrt3), 1e-5f);
    EXPECT_NEAR(World().GetTimeElapsed(), 20.0, 1e-9);
    EXPECT_FLOAT_EQ(World().GetFPS(), 10.0f);
    EXPECT_EQ(World().GetWaypointIndex(), 0); // the diagonal passes 1.6 from the first gate
}

TEST_F(Flight, MouseOffsetTurnsTheNoseAtTheConfiguredRate)
{
    // These are copies, not references, because the loop below replaces the world and destroys the
    // ship they came from.
    const TQ3Vector3D facing0 = FacingOf(Ship());
    const TQ3Vector3D up0 = Ship().m_up;
    const TQ3Vector3D right0 = Cross(facing0, up0);
    const float rate = 2.0f * 3.1415927f * 0.1f; // one tenth of a turn per second

    const struct {
        float dx, dy;
        TQ3Vector3D toward;
    } cases[] = {
        {1.0f, 0.0f, right0},
        {-0.5f, 0.0f, V(-right0.x, -right0.y, -right0.z)},
        {0.0f, 0.5f, up0},
    };
    // A new world per case puts the nose back at facing0; otherwise the turns would add up.
    for (const auto& c : cases) {
        m_puniverse = std::make_unique<Universe>();
        m_puniverse->ClearField();
        World().PlayerWantsToTurn(c.dx, c.dy);
        for (int i = 0; i < 10; ++i)
            World().Tick(0.1);
        // Ten ticks of 0.1 s make one second, so the angle is the rate times the offset's length:
        // 0.5 gives 18 degrees. The length drops the sign, which is why the case to the left
        // carries a negated direction.
        const float angle = rate * std::sqrt(c.dx * c.dx + c.dy * c.dy);
        const TQ3Vector3D expected = V(std::cos(angle) * facing0.x + std::sin(angle) * c.toward.x,
                                       std::cos(angle) * facing0.y + std::sin(angle) * c.toward.y,
                                       std::cos(angle) * facing0.z + std::sin(angle) * c.toward.z);
        EXPECT_VEC_NEAR(FacingOf(Ship()), expected, 1e-5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(Dot(Ship().m_up, FacingOf(Ship())), 0.0f, 1e-5f);
        EXPECT_VEC_EQ(Ship().m_pos, V(-10, -10, -10)); // at rest the ship only turns
    }

    // Inside the dead band the turn stops.
    World().PlayerWantsToTurn(0.005f, 0.005f);
    // The last case's order, 0.5 up, is still in force until the small offset replaces it. Had it
    // stayed, the half second below would turn the nose 9 degrees.
    const TQ3Vector3D before = FacingOf(Ship());
    World().Tick(0.5);
    EXPECT_VEC_NEAR(FacingOf(Ship()), before, 1e-6f);
}

TEST_F(Flight, UnusableFrameTimesMoveNothing)
{
    World().PlayerWantsToGo(1.0f);
    World().PlayerWantsToTurn(0.3f, 0.2f);
    // One good frame first gives the ship speed, a turn under way and a rate of 2 frames a second,
    // so that a bad frame has something to disturb.
    World().Tick(0.5);
    const TQ3Vector3D pos = Ship().m_pos;
    const TQ3Quaternion rotation = Ship().m_rotation;
    const double clock = World().GetTimeElapsed();
    // NaN compares false with everything, so a plain dt <= 0 check would let it through; infinity
    // passes such a check too.
    const double bad[] = {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double dt : bad) {
        World().Tick(dt);
        EXPECT_VEC_EQ(Ship().m_pos, pos) << dt;
        EXPECT_NEAR(Ship().m_rotation.w, rotation.w, 1e-6f) << dt;
        EXPECT_EQ(World().GetTimeElapsed(), clock) << dt;
        EXPECT_FLOAT_EQ(World().GetFPS(), 2.0f) << dt; // the last real rate stands
    }
}

// Flies a meandering full-throttle course into the default field and checks
// at every tick that the ship's sphere never overlaps an asteroid's sphere.
class DefaultFieldFlight : public ::testing::Test {
protected:
    void SetUp() override { m_puniverse = std::make_unique<Universe>(1234u); }

    // Smallest gap between the ship's sphere and any asteroid's sphere.
    float ClosestGap() const
    {
        const Camera& ship = *m_puniverse->GetCamera();
        float gap = std::numeric_limits<float>::max();
        // Four sites per axis, from one below the ship's cell to two above: 4 to 7 for x = 5.5.
        // Sites left out are at least 2 away, well beyond the 0.7 at which the largest rock
        // touches. floor is needed because a cast would round negative positions toward zero.
        const int x0 = (int)std::floor(ship.m_pos.x) - 1, y0 = (int)std::floor(ship.m_pos.y) - 1,
                  z0 = (int)std::floor(ship.m_pos.z) - 1;
        for (int x = x0; x <= x0 + 3; ++x)
            for (int y = y0; y <= y0 + 3; ++y)
                for (int z = z0; z <= z0 + 3; ++z)
                    if (Roid* proid = m_puniverse->RoidAtSite(x, y, z)) {
                        const float d = std::sqrt(DistSq(ship.m_pos, V((float)x, (float)y, (float)z)));
                        gap = std::min(gap, d - ship.m_radius - proid->m_radius);
                    }
        return gap;
    }

    static float DistSq(const TQ3Vector3D& a, const TQ3Vector3D& b)
    {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
    }

    std::unique_ptr<Universe> m_puniverse;
};

TEST_F(DefaultFieldFlight, TheShipNeverOverlapsAnAsteroid)
{
    Universe& world = *m_puniverse;
    const Camera& ship = *world.GetCamera();
    int refusals = 0;
    float deepest = -10.0f;
    const double dt = 1.0 / 60;
    for (int i = 0; i < 60 * 90; ++i) {
        const double t = i * dt;
        // Asked for again on every tick because a refused step zeroes the target speed; the count
        // below relies on that zero.
        world.PlayerWantsToGo(1.0f);
        world.PlayerWantsToTurn(0.25f * (float)std::sin(t * 0.9), 0.25f * (float)std::cos(t * 0.37));
        world.Tick(dt);
        refusals += ship.GetTargetVPct() == 0.0f;
        const float gap = ClosestGap();
        ASSERT_GE(gap, -1e-5f) << "tick " << i << " at " << ship.m_pos.x << "," << ship.m_pos.y << "," << ship.m_pos.z;
        // The smallest coordinate is the depth into the field. Sites with a negative coordinate
        // are empty, so without real depth the gap check would prove nothing.
        deepest = std::max(deepest, std::min(ship.m_pos.x, std::min(ship.m_pos.y, ship.m_pos.z)));
    }
    EXPECT_GT(refusals, 0) << "the course never met an asteroid";
    EXPECT_GT(deepest, 8.0f);

    // A frame of an hour (a suspended machine) neither hangs nor passes
    // through anything.
    for (int i = 0; i < 5; ++i) {
        // The hour-long frame may have ended in a refusal, so the throttle is set anew.
        world.PlayerWantsToGo(1.0f);
        world.Tick(1.0 / 60); // back up to some speed
        world.Tick(3600.0);
        ASSERT_GE(ClosestGap(), -1e-5f);
        EXPECT_TRUE(std::isfinite(ship.m_pos.x) && std::isfinite(ship.m_pos.y) && std::isfinite(ship.m_pos.z));
    }
}

TEST_F(Flight, ARefusedStepFlashesTheEdgeAndTheClockForHalfASecond)
{
    Camera& ship = Ship();
    ship.m_pos = V(5, 5, 8);
    ship.m_ptLookAt = V(5, 5, 7);
    Q3Quaternion_SetIdentity(&ship.m_rotation); // facing -z, at the asteroid
    PlaceRoid(World(), 5, 5, 5, 0.6f);
    ship.SetTargetVPct(1.0f);
    ship.SetVelocity(4.0f);
    EXPECT_EQ(World().GetCockpit().GetRefusalFlash(), 0.0f);
    // Contact is at z = 5.7, 2.3 units off, and a tick covers 4/60, so the 35th step is refused;
    // 200 only bounds the loop.
    for (int i = 0; i < 200 && World().GetCockpit().GetRefusalFlash() == 0.0f; ++i)
        World().Tick(1.0 / 60);
    ASSERT_FLOAT_EQ(World().GetCockpit().GetRefusalFlash(), 1.0f) << "a refused step lights the edge";
    EXPECT_EQ(ship.m_speed, 0.0f) << "the stop itself is unchanged";
    EXPECT_TRUE(World().GetCockpit().IsClockFlashing()) << "the clock turns red with it";

    World().Tick(0.1);
    EXPECT_NEAR(World().GetCockpit().GetRefusalFlash(), 0.8f, 1e-4f) << "it fades";
    World().Pause(); // it fades behind the pause menu too
    World().Tick(0.1);
    EXPECT_NEAR(World().GetCockpit().GetRefusalFlash(), 0.6f, 1e-4f);
    World().Unpause();
    // A flash of 0.6 has 0.3 s left, so 0.31 s runs past the end and must stop at exactly 0, not
    // below.
    World().Tick(0.31);
    EXPECT_EQ(World().GetCockpit().GetRefusalFlash(), 0.0f) << "and ends after 0.5 s";
    EXPECT_FALSE(World().GetCockpit().IsClockFlashing());
    for (int i = 0; i < 30; ++i)
        World().Tick(1.0 / 60);
    EXPECT_EQ(World().GetCockpit().GetRefusalFlash(), 0.0f) << "resting, nothing is refused again";
}
