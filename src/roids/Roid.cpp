// SPDX-License-Identifier: MIT
// Asteroid construction, level-of-detail choice and path intersection; no GL
// here apart from the shared resources' lifetime (RoidRender.cpp).
#include "roids/Roid.h"

#include <cmath>

#include "math/FieldRandom.h"
#include "math/util.h"
#include "world/Universe.h"

GLuint Roid::m_texture = 0;
float Roid::m_lodDistFar = 0.0f;
float Roid::m_lodDistMedium = 0.0f;
bool Roid::m_fGotSettings = false;
int Roid::m_cLive = 0;
bool Roid::m_fGotGLResources = false;
float Roid::m_minRadius = 0.0f;
float Roid::m_maxRadius = 0.0f;
int Roid::m_smoothness = 0;
GLuint Roid::m_ahroid[Roid::kSizeCount][Roid::kLevelCount] = {};

Roid::Roid(Universe* puniverse)
    : Body(puniverse)
{
    ++m_cLive;
    if (!m_fGotSettings)
        ReadSettings();
    if (m_minRadius >= m_maxRadius) {
        m_iSize = 0;
    } else {
        // Loose asteroids (tests, benchmarks) never shift a world's sequence.
        static FieldRandom s_randomLoose(0);
        FieldRandom& random = puniverse != nullptr ? puniverse->GetFieldRandom() : s_randomLoose;
        m_iSize = random.Next() % kSizeCount;
    }
    SetSize(RadiusOfSize(m_iSize));
}

Roid::~Roid()
{
    --m_cLive;
    if (m_fGotSettings)
        ReleaseShared();
}

float Roid::RadiusOfSize(int size)
{
    return static_cast<float>(size) * (m_maxRadius - m_minRadius) / 3.0f + m_minRadius;
}

int Roid::LevelOfDetail(float distSquared)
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
