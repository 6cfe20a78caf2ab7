// SPDX-License-Identifier: MIT
#include "world/SpaceDust.h"

#include <algorithm>
#include <cmath>

#include "math/FieldRandom.h"

namespace {

// Back into [centre - half, centre + half); a value inside is left exactly
// as it is, so a speck never creeps.
float Wrap(float value, float centre)
{
    const float low = centre - SpaceDust::kCubeSize / 2.0f;
    if (value >= low && value < low + SpaceDust::kCubeSize)
        return value;
    const float offset = value - low;
    // Taking out whole cubes at once brings a speck back however far the ship jumped: around
    // centre 10, low is 6 and 5 has offset -1, whose floor adds one cube and gives 13.
    return low + (offset - SpaceDust::kCubeSize * std::floor(offset / SpaceDust::kCubeSize));
}

} // namespace

SpaceDust::SpaceDust()
{
    // The fixed seed gives every SpaceDust the same starting specks.
    FieldRandom random(0x5eedu);
    auto draw = [&random]() { return kCubeSize * (float(random.Next()) / float(FieldRandom::kMaxDraw) - 0.5f); };
    m_aspeck.resize(kSpecks);
    for (TQ3Vector3D& speck : m_aspeck)
        speck = TQ3Vector3D{draw(), draw(), draw()};
}

void SpaceDust::Follow(const TQ3Vector3D& shipPos)
{
    // A NaN let into a speck would stay there, since Wrap can only make NaN from it again.
    if (!std::isfinite(shipPos.x) || !std::isfinite(shipPos.y) || !std::isfinite(shipPos.z))
        return;
    for (TQ3Vector3D& speck : m_aspeck) {
        speck.x = Wrap(speck.x, shipPos.x);
        speck.y = Wrap(speck.y, shipPos.y);
        speck.z = Wrap(speck.z, shipPos.z);
    }
}

int SpaceDust::CountShown(float speedShare)
{
    // Written negated so that NaN also shows none.
    if (!(speedShare > 0.0f))
        return 0;
    return int(std::lround(kSpecks * std::min(speedShare, 1.0f)));
}
