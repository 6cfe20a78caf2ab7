// SPDX-License-Identifier: MIT
// What the world's asteroids share that flying needs: their sizes, levels of
// detail and meshes. The drawing state (RoidRender.cpp) is made by the first
// frame and freed through the function it leaves here.
#include "roids/RoidResources.h"

#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

int RoidResources::DetailOfLevel(int smoothness, int level)
{
    const int detail[Roid::kLevelCount] = {smoothness, (smoothness + 4) / 2, 4};
    return detail[level];
}

RoidResources::RoidResources() = default;

RoidResources::~RoidResources()
{
    if (m_pbatch != nullptr)
        m_dropBatch(*this, true);
}

void RoidResources::Release()
{
    if (m_pbatch != nullptr)
        m_dropBatch(*this, false);
    m_fGotSettings = false;
}

void Roid::ReadSettings(RoidResources& resources)
{
    if (resources.m_fGotSettings)
        resources.Release();
    resources.m_fGotSettings = true;
    const float medium = GameSettings::GetFloatParam(SettingKey::kLODDistMedium);
    const float far = GameSettings::GetFloatParam(SettingKey::kLODDistFar);
    // Squared once so that drawing compares squared distances.
    resources.m_lodDistMedium = medium * medium;
    resources.m_lodDistFar = far * far;
    resources.m_minRadius = GameSettings::GetFloatParam(SettingKey::kAsteroidsMinR);
    resources.m_maxRadius = GameSettings::GetFloatParam(SettingKey::kAsteroidsMaxR);
    resources.m_smoothness = GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness);
    resources.BuildMeshes();
}

// The same spheres as the lists, as triangles the batch can copy.
void RoidResources::BuildMeshes()
{
    for (int i = 0; i < kSizeCount; ++i) {
        const float radius = RadiusOfSize(i);
        for (int level = 0; level < kLevelCount; ++level) {
            const int detail = DetailOfLevel(m_smoothness, level);
            m_amesh[i][level].BuildSphere(radius, detail, detail);
        }
    }
}
