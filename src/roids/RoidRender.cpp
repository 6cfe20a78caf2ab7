// The asteroids' shared GL resources and their drawing.
#include <GL/glu.h>

#include "gfx/ImageTexture.h"
#include "math/util.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"

void Roid::ReleaseShared() {
    glDeleteTextures(1, &m_texture);
    for (auto& row : m_ahroid)
        for (GLuint& list : row) glDeleteLists(list, 1);
    m_texture = 0;
    m_fGotSettings = false;
}

void Roid::ReadSettings() {
    if (m_fGotSettings) ReleaseShared();
    m_fGotSettings = true;
    const float medium = GameSettings::GetFloatParam("LODDistMedium");
    const float far = GameSettings::GetFloatParam("LODDistFar");
    // Squared once so that drawing compares squared distances.
    m_lodDistMedium = medium * medium;
    m_lodDistFar = far * far;
    // A missing image leaves an empty texture bound; the loader logs it.
    LoadImageTexture(&m_texture, "roid-128.jpg");
    CreatePrerender(GameSettings::GetIntParam("_AsteroidsSmoothness"), m_ahroid);
}

void Roid::CreatePrerender(int smoothness, GLuint lists[][3]) {
    const int half = (smoothness + 4) / 2;
    const float minR = GameSettings::GetFloatParam("_AsteroidsMinR");
    const float step = (GameSettings::GetFloatParam("_AsteroidsMaxR") - minR) / 3.0f;
    for (int i = 0; i < kSizeCount; ++i)
        for (int level = 0; level < kLevelCount; ++level) lists[i][level] = glGenLists(1);

    GLUquadric* quadric = gluNewQuadric();
    gluQuadricOrientation(quadric, GLU_OUTSIDE);
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    const int detail[kLevelCount] = {smoothness, half, 4};
    for (int i = 0; i < kSizeCount; ++i) {
        const double radius = static_cast<float>(i) * step + minR;
        for (int level = 0; level < kLevelCount; ++level) {
            glNewList(lists[i][level], GL_COMPILE);
            gluSphere(quadric, radius, detail[level], detail[level]);
            glEndList();
        }
    }
    gluDeleteQuadric(quadric);
}

void Roid::RenderStart() {
    const GLfloat specular[] = {0.8f, 0.6f, 0.6f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat ambient[] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 40.0f);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_texture);
}

bool Roid::Render(const TQ3Vector3D& pos, const Frustum& frustum) {
    MoveTo(pos);
    if (!frustum.IsPointInside(m_pos)) return false;
    const int level = LevelOfDetail(DistSquared(frustum.m_apt[Frustum::kEye], m_pos));
    glPushMatrix();
    glTranslated(m_pos.x, m_pos.y, m_pos.z);
    glCallList(m_ahroid[m_iSize][level]);
    glPopMatrix();
    return true;
}

void Roid::RenderEnd() {
    glDisable(GL_TEXTURE_2D);
}
