// SPDX-License-Identifier: MIT
// Asteroid construction, level-of-detail choice and path intersection; no GL
// here (RoidRender.cpp).
#include "roids/Roid.h"

#include <cmath>

#include "math/FieldRandom.h"
#include "math/util.h"
#include "world/Universe.h"

Roid::Roid(Universe* puniverse)
    : Roid(puniverse, puniverse->GetRoidResources(), puniverse->GetFieldRandom())
{}

Roid::Roid(RoidResources& resources)
    : Roid(nullptr, resources, resources.m_randomLoose)
{}

Roid::Roid(Universe* puniverse, RoidResources& resources, FieldRandom& random)
    : Body(puniverse),
      m_presources(&resources)
{
    ++resources.m_cLive;
    if (!resources.m_fGotSettings)
        ReadSettings(resources);
    m_iSize = resources.m_minRadius >= resources.m_maxRadius ? 0 : random.Next() % kSizeCount;
    SetSize(resources.RadiusOfSize(m_iSize));
}

// The shared set stays: it goes with the world.
Roid::~Roid() { --m_presources->m_cLive; }

float RoidResources::RadiusOfSize(int size) const
{
    return static_cast<float>(size) * (m_maxRadius - m_minRadius) / 3.0f + m_minRadius;
}

int RoidResources::LevelOfDetail(float distSquared) const
{
    if (distSquared >= m_lodDistFar)
        return 2;
    if (distSquared >= m_lodDistMedium)
        return 1;
    return 0;
}

bool Roid::ComputePathIntersection(const TQ3Vector3D& start, const TQ3Vector3D& end, float radius,
                                   TQ3Vector3D* hitPoint, float* hitDistance)
{
    TQ3Vector3D toCentre, dir;
    Vector3D_Subtract(&m_pos, &start, &toCentre);
    const float lsq = Vector3D_GetLengthSquared(&toCentre);
    Vector3D_Subtract(&end, &start, &dir);
    Vector3D_Normalize(&dir, &dir);
    const float tca = Vector3D_Dot(&toCentre, &dir);
    const float r = radius + m_radius;
    const float rsq = r * r;
    const bool startOutside = lsq > rsq;
    if (tca < 0.0f && startOutside)
        return false;
    const float dsq = lsq - tca * tca;
    if (dsq > rsq)
        return false;
    const float thc = std::sqrt(rsq - dsq);
    // From outside the first contact is the entry; from inside, the exit
    // ahead is where the sphere would leave the asteroid.
    const float t = startOutside ? tca - thc : tca + thc;
    *hitDistance = t;
    TQ3Vector3D along;
    Vector3D_Scale(&dir, t, &along);
    Vector3D_Add(&start, &along, hitPoint);
    return true;
}
