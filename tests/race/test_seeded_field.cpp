// SPDX-License-Identifier: MIT
// A field code and the field settings decide the asteroids and the course,
// on every machine: the fields below are pinned by their fingerprints, so a
// change that alters any field fails here. Such a change also changes the
// race rules version (race/RaceRules.h) and needs the demos re-recorded.
#include "world/WorldFixture.h"

#include "math/FieldRandom.h"
#include "race/FieldCode.h"
#include "race/FieldSettings.h"
#include "world/Waypoint.h"

#include <string>

namespace {

// The asteroid count, an FNV-1a hash over every filled slot in fill order
// (its place, layer and size class) and the course as the axis pulled
// toward at gates 2 to 6 (x, y or z: the coordinate that is halved).
struct FieldPrint {
    int cRoids = 0;
    uint32_t hash = 2166136261u;
    std::string course;
};

void HashInt(uint32_t* phash, int value)
{
    for (int i = 0; i < 4; ++i) {
        *phash ^= uint32_t(value >> (8 * i)) & 0xFFu;
        *phash *= 16777619u;
    }
}

FieldPrint PrintOf(const std::string& code)
{
    uint32_t seed = 0;
    FieldDensity density = FieldDensity::kNormal;
    EXPECT_TRUE(FieldFromCode(code, &seed, &density)) << code;
    UseFieldSettingsForRun(StandardFieldSettings(density));
    Universe universe(seed);
    ClearFieldSettingsForRun();
    FieldPrint print;
    print.cRoids = universe.CountRoids();
    for (int layer = 0; layer < Universe::kLayerCount; ++layer)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z)
                    if (const Roid* proid = universe.GetFieldSlot(x, y, z, layer))
                        for (int value : {x, y, z, layer, proid->m_iSize})
                            HashInt(&print.hash, value);
    for (int k = 1; k <= 5; ++k) {
        const TQ3Vector3D& pt = universe.GetWaypointPos(k);
        const float h = 9.0f * float(k) + 0.5f;
        print.course += pt.x == h ? 'x' : pt.y == h ? 'y' : pt.z == h ? 'z' : '?';
    }
    return print;
}

} // namespace

TEST(SeededField, TheGeneratorIsTheOneDocumented)
{
    // The first draws for two seeds, as docs/field-generator.md lists them.
    struct Case {
        uint32_t seed;
        int adraw[3];
    } const cases[] = {
        {0u, {1947324711, 1027565036, 1157543427}},
        {0xDEADBEEFu, {1641547365, 1944463955, 275347629}},
    };
    for (const Case& c : cases) {
        FieldRandom random(c.seed);
        for (int expected : c.adraw)
            EXPECT_EQ(random.Next(), expected) << "seed " << c.seed;
    }
}

TEST(SeededField, FieldCodesBuildTheirPinnedFields)
{
    struct Case {
        const char* code;
        int cRoids;
        uint32_t hash;
        const char* course;
    } const cases[] = {
        {"0000-0000", 8415, 2716153836u, "yxyxz"}, {"0000-001D", 8340, 3406089302u, "xyzxy"},
        {"00D7-RR1Z", 8388, 3102600460u, "yzyzy"}, {"3ZZZ-ZZZK", 8334, 2681248712u, "zyxyz"},
        {"1FET-001Q", 8346, 3963865593u, "zyzxy"}, {"1FET-001Q-H", 4261, 498716224u, "zxyzx"},
    };
    for (const Case& c : cases) {
        const FieldPrint print = PrintOf(c.code);
        EXPECT_EQ(print.cRoids, c.cRoids) << c.code;
        EXPECT_EQ(print.hash, c.hash) << c.code;
        EXPECT_EQ(print.course, c.course) << c.code;
        // The world's own generator: building other worlds in between
        // changes nothing.
        const FieldPrint again = PrintOf(c.code);
        EXPECT_EQ(again.hash, print.hash) << c.code;
    }
}
