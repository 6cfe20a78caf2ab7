// SPDX-License-Identifier: MIT
#include "WorldFixture.h"

#include "world/Body.h"
#include "world/Camera.h"

namespace {

// Length of (1, 1, 1); dividing by it gives the components of the unit diagonal.
const float kSqrt3 = std::sqrt(3.0f);

// Vector from the position to the look-at point, left unnormalised on purpose of the checks: a
// test that expects length 1 also proves that the point is kept one unit ahead.
TQ3Vector3D Facing(const Body& body)
{
    return V(body.m_ptLookAt.x - body.m_pos.x, body.m_ptLookAt.y - body.m_pos.y, body.m_ptLookAt.z - body.m_pos.z);
}

} // namespace

TEST(Body, SetVelocityClampsAndPointsAlongTheFacing)
{
    Body body(nullptr);
    body.SetMinMaxVelocity(0.5f, 4.0f);
    // Turns the body away from its starting direction, so that a velocity which ignored the
    // rotation would fail the dot product below.
    body.SetRotationRate(V(0, 1, 0), 1.0f);
    body.SetRotation(0.7f);
    const struct {
        float asked, expected;
    } cases[] = {
        {-3.0f, 0.5f}, {0.25f, 0.5f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {4.0f, 4.0f}, {9.0f, 4.0f},
    };
    for (const auto& c : cases) {
        body.SetVelocity(c.asked);
        EXPECT_EQ(body.m_speed, c.expected) << c.asked;
        EXPECT_NEAR(Length(body.m_velocity), c.expected, 1e-5f);
        // The velocity is as long as the speed and the facing is one unit long, so their dot
        // product equals the speed only when both point the same way.
        EXPECT_NEAR(Dot(body.m_velocity, Facing(body)), c.expected, 1e-5f);
    }
}

TEST(Body, SetPosLeavesTheLookAtPointWhileMoveToAndTranslateCarryIt)
{
    Body body(nullptr, V(1, 2, 3));
    // The look-at point starts at (0, 0, -1) in world space, although the body was built at (1, 2,
    // 3).
    EXPECT_VEC_EQ(body.m_ptLookAt, V(0, 0, -1));
    body.SetPos(5, 5, 5);
    EXPECT_VEC_EQ(body.m_pos, V(5, 5, 5));
    EXPECT_VEC_EQ(body.m_ptLookAt, V(0, 0, -1));

    body.MoveTo(6, 7, 8); // offset (1, 2, 3)
    EXPECT_VEC_EQ(body.m_ptLookAt, V(1, 2, 2));
    body.Translate(V(-1, 0, 1));
    EXPECT_VEC_EQ(body.m_pos, V(5, 7, 9));
    EXPECT_VEC_EQ(body.m_ptLookAt, V(0, 2, 3));
}

TEST(Body, SphereIntersectsIsInclusive)
{
    Body body(nullptr, V(0, 0, 0));
    body.SetSize(0.5f);
    EXPECT_TRUE(body.SphereIntersects(V(0.75f, 0, 0), 0.25f)); // exactly touching
    EXPECT_FALSE(body.SphereIntersects(V(0.7501f, 0, 0), 0.25f));
    // A radius of zero reduces the test to a point, here 0.1 from the centre and so inside.
    EXPECT_TRUE(body.SphereIntersects(V(0, 0.1f, 0), 0.0f));
}

TEST(Body, SpinTurnsByRateTimesDtAndKeepsTheLookAtPointInFront)
{
    Body body(nullptr, V(2, 0, 0));
    body.SetRotationRate(V(0, 1, 0), 0.5f);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(body.Tick(0.1)); // at rest: never moves, never refused
    // Comes to 1 radian. A positive turn about +y swings the facing from -z toward -x, hence the
    // two minus signs below.
    const float angle = 0.5f * 20 * 0.1f;
    EXPECT_VEC_NEAR(Facing(body), V(-std::sin(angle), 0, -std::cos(angle)), 1e-5f);
    EXPECT_VEC_EQ(body.m_pos, V(2, 0, 0));
}

TEST(Body, TurnToFaceFromTheStartFacesTheOrigin)
{
    Camera camera(nullptr);
    // The qualified name picks Body's MoveTo whatever Camera declares. From (-10, -10, -10) the
    // origin lies along (1, 1, 1).
    camera.Body::MoveTo(-10, -10, -10);
    camera.TurnToFace(0, 0, 0);
    const TQ3Vector3D diagonal = V(1 / kSqrt3, 1 / kSqrt3, 1 / kSqrt3);
    TQ3Vector3D facing;
    camera.GetFacingNormal(&facing);
    EXPECT_VEC_NEAR(facing, diagonal, 1e-6f);
    EXPECT_VEC_NEAR(Facing(camera), diagonal, 1e-6f);
    // The roll is left open: up need only be a unit vector at right angles to the facing.
    EXPECT_NEAR(Length(camera.m_up), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(camera.m_up, facing), 0.0f, 1e-6f);
}

TEST(Body, TurnToFaceItsOwnPositionKeepsAUsableOrientation)
{
    Camera camera(nullptr);
    // Turns off the starting direction first, so that a fall back to the identity rotation would
    // show in y.
    camera.TurnToFace(3, 0, 0);
    const TQ3Quaternion before = camera.m_rotation;
    // The direction to its own position has zero length and cannot be normalised, so the earlier
    // rotation has to survive exactly.
    camera.TurnToFace(camera.m_pos.x, camera.m_pos.y, camera.m_pos.z);
    EXPECT_EQ(camera.m_rotation.w, before.w);
    EXPECT_EQ(camera.m_rotation.y, before.y);
    TQ3Vector3D facing;
    camera.GetFacingNormal(&facing);
    EXPECT_NEAR(Length(facing), 1.0f, 1e-6f);
}

TEST(Body, AHugeStepKeepsTheOrientationANumber)
{
    Body body(nullptr);
    body.SetRotationRate(V(0, 1, 0), 1.0f);
    // 1e300 is beyond the range of float: converted, the step would be infinite, and the sine of
    // an infinite angle is NaN.
    body.Tick(1e300);
    EXPECT_TRUE(std::isfinite(body.m_rotation.w) && std::isfinite(body.m_rotation.y));
    EXPECT_NEAR(Length(Facing(body)), 1.0f, 1e-5f);
    // Also guards the position, since a zero velocity times an infinite step would be NaN.
    EXPECT_VEC_EQ(body.m_pos, V(0, 0, 0));
}

TEST(ShipCamera, ConstructionDefaults)
{
    Camera camera(nullptr);
    // These are the values of a camera on its own. The ship of a Universe starts at (-10, -10,
    // -10) instead and has a top speed of 4.
    EXPECT_VEC_EQ(camera.m_pos, V(0, 0, 40));
    EXPECT_VEC_EQ(camera.m_ptLookAt, V(0, 0, 0));
    EXPECT_VEC_EQ(camera.m_up, V(0, 1, 0));
    EXPECT_EQ(camera.m_radius, 0.1f);
    EXPECT_EQ(camera.m_maxVelocity, 1.0f);
    EXPECT_EQ(camera.GetTargetVPct(), 0.0f);
}

TEST(ShipCamera, SteeringDeflectionIsFullTurnsPerSecond)
{
    Camera camera(nullptr);
    camera.SetMaxRotation(0.25f);
    camera.SetRotationRate(V(1, 0, 0), 2.0f);
    // A deflection of 2 times the maximum of 0.25 is half a turn per second, or about 3.1416
    // radians. Body's own SetRotationRate takes radians per second directly.
    EXPECT_FLOAT_EQ(camera.m_rotationRate, (float)(2 * 3.1415927410125732 * 0.5));
    EXPECT_VEC_EQ(camera.m_axisRotation, V(1, 0, 0));
}

TEST_F(EmptyWorld, BangBangThrottleReachesTopSpeedAndHuntsAroundTheTarget)
{
    Camera& ship = Ship();
    ship.m_pos = V(-50, -50, -50); // well outside the field: nothing to hit
    ship.SetTargetVPct(1.0f);
    int ticksToTop = 0;
    for (int i = 1; i <= 200; ++i) {
        ship.Tick(0.1);
        EXPECT_LE(ship.m_speed, 4.0f);
        // Exact equality holds because the speed is cut off at the top: 133 ticks of 0.03 give
        // about 3.99, and the next one would overshoot 4.
        if (ticksToTop == 0 && ship.m_speed == 4.0f)
            ticksToTop = i;
    }
    EXPECT_EQ(ticksToTop, 134); // 4 / (0.3 * 0.1) = 133.3 ticks
    EXPECT_EQ(ship.m_accel, 0.0f);

    ship.SetTargetVPct(1.5f); // above 1: still held at the top speed
    ship.Tick(0.1);
    EXPECT_EQ(ship.m_speed, 4.0f);
    // The target of 6 is out of reach, so the throttle keeps pushing while the clamp holds the
    // speed.
    EXPECT_GT(ship.m_accel, 0.0f);

    ship.SetTargetVPct(0.5f);
    for (int i = 0; i < 100; ++i)
        ship.Tick(0.1);
    // The drop from 4 to 2 takes about 67 ticks at 0.03 each, so the 100 ticks above settle it.
    // After that the speed may miss the target by one step.
    for (int i = 0; i < 20; ++i) {
        ship.Tick(0.1);
        EXPECT_NEAR(ship.m_speed, 2.0f, 0.03f + 1e-4f);
    }
}

TEST_F(EmptyWorld, RefusedStepStopsTheShipWhereItIs)
{
    Camera& ship = Ship();
    // Position, look-at point and rotation are written directly and must agree. They come before
    // SetVelocity, which points the velocity along the facing.
    ship.m_pos = V(5, 5, 8);
    ship.m_ptLookAt = V(5, 5, 7);
    Q3Quaternion_SetIdentity(&ship.m_rotation); // facing -z
    PlaceRoid(World(), 5, 5, 5, 0.6f);
    ship.SetTargetVPct(1.0f);
    ship.SetVelocity(4.0f);

    int refused = 0;
    TQ3Vector3D lastPos = ship.m_pos;
    for (int i = 0; i < 200 && refused == 0; ++i) {
        // Saved before the tick, so that after a refusal both copies hold the state the refused
        // step began from.
        lastPos = ship.m_pos;
        const TQ3Vector3D lookAt = ship.m_ptLookAt;
        if (ship.Tick(1.0 / 60)) {
            ++refused;
            EXPECT_VEC_EQ(ship.m_pos, lastPos);
            EXPECT_VEC_EQ(ship.m_ptLookAt, lookAt);
        }
    }
    ASSERT_EQ(refused, 1);
    // Contact is at z = 5.7, the radii 0.6 and 0.1 added to 5. Steps are 4 / 60 = 0.0667, so 34 of
    // them reach about 5.733 and the 35th would end at 5.667: the ship rests short of the surface
    // rather than on it.
    EXPECT_GE(ship.m_pos.z, 5.0f + 0.7f);
    EXPECT_EQ(ship.m_speed, 0.0f);
    EXPECT_EQ(ship.m_accel, 0.0f);
    // The throttle has to close as well, or the next tick would speed up into the asteroid again.
    EXPECT_EQ(ship.GetTargetVPct(), 0.0f);

    // Stopped with the throttle closed, it rests and is not refused again.
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(ship.Tick(1.0 / 60));
    EXPECT_VEC_EQ(ship.m_pos, lastPos);
}
