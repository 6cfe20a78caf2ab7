// SPDX-License-Identifier: MIT
// A seed and the field settings decide the asteroids and the course.
#include "world/WorldFixture.h"

#include "race/FieldCode.h"
#include "world/Waypoint.h"

#include <cstdlib>
#include <vector>

namespace {

// Every slot's size class (-1 for empty) and the eight waypoints.
struct FieldPrint {
    std::vector<int> slots;
    std::vector<float> waypoints;
    bool operator==(const FieldPrint& other) const { return slots == other.slots && waypoints == other.waypoints; }
};

FieldPrint BuildField(uint32_t seed)
{
    std::srand(seed);
    Universe universe;
    FieldPrint print;
    for (int layer = 0; layer < Universe::kLayerCount; ++layer)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z) {
                    Roid* proid = universe.GetFieldSlot(x, y, z, layer);
                    print.slots.push_back(proid ? proid->m_iSize : -1);
                }
    for (int i = 0; i < Universe::kWaypointCount; ++i) {
        const TQ3Vector3D& pt = universe.GetWaypointPos(i);
        print.waypoints.insert(print.waypoints.end(), {pt.x, pt.y, pt.z});
    }
    return print;
}

} // namespace

TEST(SeededField, SameSeedSameFieldAndCourseOtherSeedOtherField)
{
    const FieldPrint first = BuildField(0x5EED0001u);
    EXPECT_TRUE(BuildField(0x5EED0001u) == first);
    const FieldPrint other = BuildField(0x5EED0002u);
    EXPECT_NE(other.slots, first.slots);
    // The course differs in its axis choices only; across a few seeds at
    // least one of them must differ from the first.
    bool fCourseDiffers = other.waypoints != first.waypoints;
    for (uint32_t seed = 3; !fCourseDiffers && seed < 10; ++seed)
        fCourseDiffers = BuildField(0x5EED0000u + seed).waypoints != first.waypoints;
    EXPECT_TRUE(fCourseDiffers);
}
