// SPDX-License-Identifier: MIT
// The asteroids' shared GL resources and their drawing.
//
// Drawing is batched: Render only culls and records which mesh goes where,
// and RenderEnd draws every recorded sphere, already translated, with one
// glDrawElements. On a software rasteriser one draw per asteroid (matrix
// push, translate, list call, pop) costs a third more than the triangles
// themselves; the batch draws the same triangles at the same places.
#include <GL/glu.h>

#include <vector>

#include "gfx/ImageTexture.h"
#include "math/util.h"
#include "platform/AssetFiles.h"
#include "roids/Roid.h"
#include "roids/RoidMesh.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"

namespace {

struct Placed {
    const RoidMesh* mesh;
    TQ3Vector3D pos;
};

RoidMesh s_amesh[Roid::kSizeCount][Roid::kLevelCount];
std::vector<Placed> s_batch;
std::vector<RoidVertex> s_batchVertices;
std::vector<unsigned int> s_batchIndices;

int DetailOfLevel(int smoothness, int level)
{
    const int detail[Roid::kLevelCount] = {smoothness, (smoothness + 4) / 2, 4};
    return detail[level];
}

} // namespace

void Roid::ReleaseShared()
{
    if (m_fGotGLResources) {
        glDeleteTextures(1, &m_texture);
        for (auto& row : m_ahroid)
            for (GLuint& list : row) {
                glDeleteLists(list, 1);
                list = 0;
            }
        m_texture = 0;
        m_fGotGLResources = false;
    }
    m_fGotSettings = false;
    s_batch.clear();
}

void Roid::ReadSettings()
{
    if (m_fGotSettings)
        ReleaseShared();
    m_fGotSettings = true;
    const float medium = GameSettings::GetFloatParam(SettingKey::kLODDistMedium);
    const float far = GameSettings::GetFloatParam(SettingKey::kLODDistFar);
    // Squared once so that drawing compares squared distances.
    m_lodDistMedium = medium * medium;
    m_lodDistFar = far * far;
    m_minRadius = GameSettings::GetFloatParam(SettingKey::kAsteroidsMinR);
    m_maxRadius = GameSettings::GetFloatParam(SettingKey::kAsteroidsMaxR);
    m_smoothness = GameSettings::GetIntParam(SettingKey::kAsteroidsSmoothness);
    BuildMeshes(m_smoothness);
}

void Roid::CreateGLResources()
{
    if (!m_fGotSettings)
        ReadSettings();
    if (m_fGotGLResources)
        return;
    m_fGotGLResources = true;
    // A missing image leaves an empty texture bound; the loader logs it.
    LoadImageTexture(&m_texture, Asset::kRoidImage.szName);
    CreatePrerender(m_smoothness, m_ahroid);
}

void Roid::CreatePrerender(int smoothness, GLuint lists[][3])
{
    for (int i = 0; i < kSizeCount; ++i)
        for (int level = 0; level < kLevelCount; ++level)
            lists[i][level] = glGenLists(1);

    GLUquadric* quadric = gluNewQuadric();
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    for (int i = 0; i < kSizeCount; ++i) {
        const double radius = RadiusOfSize(i);
        for (int level = 0; level < kLevelCount; ++level) {
            const int detail = DetailOfLevel(smoothness, level);
            glNewList(lists[i][level], GL_COMPILE);
            gluSphere(quadric, radius, detail, detail);
            glEndList();
        }
    }
    gluDeleteQuadric(quadric);
}

// The same spheres as the lists, as triangles the batch can copy.
void Roid::BuildMeshes(int smoothness)
{
    for (int i = 0; i < kSizeCount; ++i) {
        const float radius = RadiusOfSize(i);
        for (int level = 0; level < kLevelCount; ++level) {
            const int detail = DetailOfLevel(smoothness, level);
            s_amesh[i][level].BuildSphere(radius, detail, detail);
        }
    }
}

const RoidMesh& Roid::GetMesh(int size, int level) { return s_amesh[size][level]; }

void Roid::RenderStart()
{
    CreateGLResources();
    const GLfloat specular[] = {0.8f, 0.6f, 0.6f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    s_batch.clear();
}

bool Roid::Render(const TQ3Vector3D& pos, const Frustum& frustum)
{
    MoveTo(pos);
    if (!frustum.IsPointInside(m_pos))
        return false;
    const int level = LevelOfDetail(DistSquared(frustum.m_apt[Frustum::kEye], m_pos));
    s_batch.push_back({&s_amesh[m_iSize][level], m_pos});
    return true;
}

void Roid::RenderEnd()
{
    s_batchVertices.clear();
    s_batchIndices.clear();
    for (const Placed& placed : s_batch) {
        const unsigned int base = static_cast<unsigned int>(s_batchVertices.size());
        for (RoidVertex v : placed.mesh->vertices) {
            v.x += placed.pos.x;
            v.y += placed.pos.y;
            v.z += placed.pos.z;
            s_batchVertices.push_back(v);
        }
        for (unsigned int index : placed.mesh->indices)
            s_batchIndices.push_back(base + index);
    }
    s_batch.clear();
    if (!s_batchIndices.empty()) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glInterleavedArrays(GL_T2F_N3F_V3F, 0, s_batchVertices.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s_batchIndices.size()), GL_UNSIGNED_INT,
                       s_batchIndices.data());
        glPopClientAttrib();
    }
    glDisable(GL_TEXTURE_2D);
}
