// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "math/qmath.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "support/VectorExpect.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/Universe.h"

// A world is built, ticked and raced with no GL context at all (these tests
// run with no display); they share the settings defaults.
class WorldEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GameSettings::Initialize(); }
};

// Puts an asteroid of the given radius at a site of the field (which must
// lie in the field); it stands for every periodic copy of its slot.
inline Roid* PlaceRoid(Universe& universe, int x, int y, int z, float radius)
{
    auto proid = std::make_unique<Roid>(&universe);
    proid->SetSize(radius);
    const int layer = Universe::CoordToDensity(std::min(x, std::min(y, z)));
    return universe.SetFieldSlot(x & 15, y & 15, z & 15, layer, std::move(proid));
}

inline TQ3Vector3D V(float x, float y, float z) { return TQ3Vector3D{x, y, z}; }

inline float Length(const TQ3Vector3D& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline float Dot(const TQ3Vector3D& a, const TQ3Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A fresh world with an empty field, for tests that place asteroids by hand.
class EmptyWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_puniverse = std::make_unique<Universe>();
        m_puniverse->ClearField();
    }
    Universe& World() { return *m_puniverse; }
    Camera& Ship() { return *m_puniverse->GetCamera(); }

    std::unique_ptr<Universe> m_puniverse;
};

inline ::testing::Environment* const kWorldEnvironment = ::testing::AddGlobalTestEnvironment(new WorldEnvironment);
