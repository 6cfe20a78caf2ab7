// SPDX-License-Identifier: MIT
#include "WorldFixture.h"

#include "settings/SettingKeys.h"

#include <limits>

namespace {

void SetDensities(float edge, float center)
{
    GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityEdge, edge);
    GameSettings::SetFloatParam(SettingKey::kAsteroidsDensityCenter, center);
}

struct DensityRestorer {
    ~DensityRestorer() { SetDensities(0.01f, 0.5f); }
};

} // namespace

TEST(Field, CoordToDensityStepsEverySixteenUnitsUpToSeven)
{
    const struct {
        int c, layer;
    } cases[] = {
        {0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {111, 6}, {112, 7}, {1000, 7}, {10000, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Universe::CoordToDensity(c.c), c.layer) << c.c;
}

TEST(Field, DensitiesZeroAndOneGiveAnEmptyAndAFullField)
{
    DensityRestorer restore;
    SetDensities(0.0f, 0.0f);
    {
        Universe universe;
        EXPECT_EQ(universe.CountRoids(), 0);
        EXPECT_EQ(universe.RoidAtSite(3, 4, 5), nullptr);
        EXPECT_EQ(universe.RoidAtSite(200, 300, 400), nullptr);
    }
    SetDensities(1.0f, 1.0f);
    Universe universe;
    EXPECT_EQ(universe.CountRoids(), 16 * 16 * 16 * 8);
    for (int layer = 0; layer < 8; ++layer)
        for (int x = 0; x < 16; x += 5) {
            Roid* proid = universe.GetFieldSlot(x, 15 - x, 7, layer);
            ASSERT_NE(proid, nullptr);
            EXPECT_VEC_EQ(proid->m_pos, V((float)x, (float)(15 - x), 7.0f));
            EXPECT_GE(proid->m_radius, 0.1f - 1e-6f);
            EXPECT_LE(proid->m_radius, 0.6f + 1e-6f);
        }
}

TEST(Field, DefaultDensitiesThickenTowardTheCentre)
{
    Universe universe;
    int perLayer[8] = {};
    for (int layer = 0; layer < 8; ++layer)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z)
                    perLayer[layer] += universe.GetFieldSlot(x, y, z, layer) != nullptr;
    // Expected 41 and 2,048 of 4,096; far outside these the fill is wrong.
    EXPECT_LT(perLayer[0], 100);
    EXPECT_GT(perLayer[7], 1800);
    EXPECT_LT(perLayer[7], 2300);
    EXPECT_GT(universe.CountRoids(), 7800);
    EXPECT_LT(universe.CountRoids(), 8900);
}

TEST(Field, PeriodicCopiesShareOneObjectAndNegativeSitesAreEmpty)
{
    DensityRestorer restore;
    SetDensities(1.0f, 1.0f);
    Universe universe;
    // Same layer, whole blocks apart: the same object.
    EXPECT_EQ(universe.RoidAtSite(3, 20, 5), universe.RoidAtSite(3, 36, 37));
    EXPECT_EQ(universe.RoidAtSite(3, 20, 5), universe.GetFieldSlot(3, 4, 5, 0));
    EXPECT_EQ(universe.RoidAtSite(17, 18, 19), universe.RoidAtSite(33, 18, 51));
    // Depth 112 and depth 1,000 both show layer 7.
    EXPECT_EQ(universe.RoidAtSite(112, 113, 114), universe.GetFieldSlot(0, 1, 2, 7));
    EXPECT_EQ(universe.RoidAtSite(1000, 1001, 1002), universe.GetFieldSlot(8, 9, 10, 7));
    // The same slot in another layer is another object.
    EXPECT_NE(universe.RoidAtSite(3, 20, 5), universe.RoidAtSite(19, 20, 21));

    const int negative[][3] = {{-1, 5, 5}, {5, -1, 5}, {5, 5, -1}, {-16, -16, -16}, {-100, 0, 0}};
    for (const auto& site : negative)
        EXPECT_EQ(universe.RoidAtSite(site[0], site[1], site[2]), nullptr);

    // So in a full field a ship outside, beyond reach of the faces, never
    // collides, while one grazing a face does.
    TQ3Vector3D hit;
    float fraction;
    EXPECT_FALSE(universe.WillPathCollide(V(-0.71f, 3, 3), V(-0.71f, 30, 30), 0.1f, &hit, &fraction));
    EXPECT_FALSE(universe.WillPathCollide(V(-5, -5, -5), V(-1, -1, -1), 0.1f, &hit, &fraction));
    EXPECT_TRUE(universe.WillPathCollide(V(-0.5f, 3, 3), V(-0.5f, 30, 30), 0.1f, &hit, &fraction));
}

class Collision : public EmptyWorld {
protected:
    bool Collides(TQ3Vector3D from, TQ3Vector3D to, TQ3Vector3D* phit = nullptr)
    {
        TQ3Vector3D hit = V(-99, -99, -99);
        float fraction = -1.0f;
        const bool f = World().WillPathCollide(from, to, 0.1f, &hit, &fraction);
        if (f) {
            EXPECT_EQ(fraction, 0.0f);
        }
        if (phit)
            *phit = hit;
        return f;
    }
};

TEST_F(Collision, ContactInsideTheStepOnly)
{
    PlaceRoid(World(), 5, 5, 5, 0.4f); // contact when the centres are 0.5 apart
    TQ3Vector3D hit = V(-99, -99, -99);
    float fraction = -1.0f;
    // Nothing in the box: false, and the contact point is left alone.
    EXPECT_FALSE(World().WillPathCollide(V(1, 1, 1), V(1.1f, 1, 1), 0.1f, &hit, &fraction));
    EXPECT_VEC_EQ(hit, V(-99, -99, -99));

    const struct {
        TQ3Vector3D from, to;
        bool collides;
    } cases[] = {
        {V(3, 5, 5), V(4.5f, 5, 5), false}, // contact exactly at the step's end
        {V(3, 5, 5), V(4.5001f, 5, 5), true},
        {V(3, 5, 5), V(4.4f, 5, 5), false},
        {V(7, 5, 5), V(5.4999f, 5, 5), true},   // the same from the other side
        {V(3, 5.6f, 5), V(7, 5.6f, 5), false},  // passes beside it
        {V(3, 5.45f, 5), V(7, 5.45f, 5), true}, // grazes it
        // A mover already touching (a step can end a rounding error inside)
        // may move off but not deeper: it must not pass through.
        {V(5, 5, 5.3f), V(5, 5, 5.45f), false},
        {V(5, 5, 5.3f), V(5, 5, 5.6f), false},
        {V(5, 5, 5.3f), V(5, 5, 5.29f), true},
        {V(5, 5, 5.5f), V(5, 5, 5.49f), true},
        {V(5, 5.5f, 5), V(5.1f, 5.5f, 5), false}, // sliding along the surface
        {V(5.6f, 5, 5), V(6.5f, 5, 5), false},    // moving away from it
    };
    for (const auto& c : cases) {
        TQ3Vector3D hitPoint;
        EXPECT_EQ(Collides(c.from, c.to, &hitPoint), c.collides)
            << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x << "," << c.to.y << "," << c.to.z;
    }
    Collides(V(3, 5, 5), V(4.6f, 5, 5), &hit);
    EXPECT_VEC_NEAR(hit, V(4.5f, 5, 5), 1e-5f);
}

TEST_F(Collision, StepsTheNegativeWaySeeAsMuchAsThePositiveWay)
{
    // Long frames in the negative direction once searched a box that left
    // out the sites near both ends of the step.
    PlaceRoid(World(), 3, 5, 5, 0.6f);
    const struct {
        float from, to;
        bool collides;
    } cases[] = {
        {9.5f, 3.2f, true}, // ends near the asteroid
        {3.5f, 1.0f, true}, // starts inside its reach
        {9.5f, 3.6f, true},
        {9.5f, 3.8f, false}, // stops 0.1 short of contact at 3.7
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Collides(V(c.from, 5, 5), V(c.to, 5, 5)), c.collides) << c.from << " -> " << c.to;
        const float mirror = 6.0f;
        EXPECT_EQ(Collides(V(mirror - c.from, 5, 5), V(mirror - c.to, 5, 5)), c.collides)
            << "mirrored " << c.from << " -> " << c.to;
    }
}

TEST_F(Collision, LongStepsAreSearchedPieceByPiece)
{
    // Along y = z = 5 the two slots repeat every 16 units: x = 8, 12, 24, 28...
    PlaceRoid(World(), 8, 5, 5, 0.6f);
    PlaceRoid(World(), 12, 5, 5, 0.6f);
    TQ3Vector3D hit;
    // An hour at top speed is 14,400 units: refused at the nearest contact.
    EXPECT_TRUE(Collides(V(0.5f, 5, 5), V(14400.5f, 5, 5), &hit));
    EXPECT_VEC_NEAR(hit, V(7.3f, 5, 5), 1e-3f);
    EXPECT_TRUE(Collides(V(13.5f, 5, 5), V(14400.5f, 5, 5), &hit));
    EXPECT_VEC_NEAR(hit, V(23.3f, 5, 5), 1e-3f);
    EXPECT_TRUE(Collides(V(62.5f, 5, 5), V(-1000.0f, 5, 5), &hit));
    EXPECT_VEC_NEAR(hit, V(60.7f, 5, 5), 1e-3f);
    // Ending short of the next copy is no contact.
    EXPECT_FALSE(Collides(V(13.5f, 5, 5), V(23.2f, 5, 5)));
    // Passing 0.05 beyond reach of every copy for the whole hour: far from
    // the step's start the contact test must keep its precision.
    EXPECT_FALSE(Collides(V(0.5f, 5.75f, 5), V(14400.5f, 5.75f, 5)));
    EXPECT_TRUE(Collides(V(0.5f, 5.65f, 5), V(14400.5f, 5.65f, 5)));
    // A long diagonal that passes between them, and a long step off the field.
    EXPECT_FALSE(Collides(V(0.5f, 5.5f, 5.5f), V(30.5f, 35.5f, 35.5f)));
    EXPECT_FALSE(Collides(V(-5, -5, -5), V(-14405, -5, -5)));
}

TEST_F(Collision, StepsThatCannotBeForeseenAreRefused)
{
    PlaceRoid(World(), 40, 5, 5, 0.6f);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Collides(V(0.5f, 5, 5), V(inf, 5, 5)));
    EXPECT_TRUE(Collides(V(nan, 5, 5), V(1, 5, 5)));
    EXPECT_TRUE(Collides(V(-1e6f, -1e6f, -1e6f), V(-1e6f, -2e6f, -1e6f))); // days of flight

    EXPECT_TRUE(Collides(V(3e9f, 5, 5), V(3e9f, 6, 5)));
    // With no asteroid at all nothing can be hit, however long the step.
    World().ClearField();
    EXPECT_FALSE(Collides(V(0.5f, 5, 5), V(1e8f, 5, 5)));
}
