// SPDX-License-Identifier: MIT
// Drawing of the scene: the starfield box, the asteroids in view, the gate,
// the ghost, then the cockpit and the guides over it. Which sites the view
// reaches is worked out without GL in UniverseView.cpp.
#include "world/Universe.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "gfx/GLError.h"
#include "gfx/ImageTexture.h"
#include "gfx/SceneTarget.h"
#include "math/Constants.h"
#include "math/Plane.h"
#include "sys/AssetFiles.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/RoidSelection.h"
#include "world/Waypoint.h"

namespace {

// The sky's tiles match the rasteriser's own bins. Each rectangle is a
// draw of its own, and a draw costs the driver some tens of microseconds:
// beyond so many rectangles, or where they hold much of the view, one draw
// of the whole sky costs less.
const int kSkyTilePixels = 64;
const size_t kMaxSkyRects = 160;
const double kMostSkyOpenShare = 0.5;

// The rectangles of the view the sky is drawn in; false when it is drawn all over.
bool SkyOpenRects(const OcclusionGrid* pgrid, std::vector<OcclusionGrid::PixelRect>* prects)
{
    if (!pgrid->OpenRects(kSkyTilePixels, kMaxSkyRects, prects))
        return false;
    double open = 0.0;
    for (const OcclusionGrid::PixelRect& rect : *prects)
        open += double(rect.width) * rect.height;
    return open <= kMostSkyOpenShare * double(pgrid->Width()) * pgrid->Height();
}

int DepthBufferBits()
{
    static int s_cDepthBits = 0;
    if (s_cDepthBits == 0) {
        GLint bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        // Unknown: assume the coarsest buffer the view asks for.
        s_cDepthBits = bits > 0 ? bits : 16;
    }
    return s_cDepthBits;
}

} // namespace

void Universe::InitCubeTexture()
{
    // Loading again replaces the starfield rather than leaking the old one.
    ReleaseGLResources();
    m_releaseDrawing = [](Universe& world) { world.ReleaseGLResources(); };
    if (LoadImageTexture(&m_textureCube, Asset::kStarfieldImage.szName) == 0)
        return;
    // Without its image the sky would draw untextured, that is white, and the
    // menus' pale text over it could not be read: it shows as empty space.
    static const GLubyte kDeepSpace[4] = {0, 0, 0, 255};
    glBindTexture(GL_TEXTURE_2D, m_textureCube);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kDeepSpace);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void Universe::ReleaseGLResources()
{
    if (m_textureCube != 0)
        glDeleteTextures(1, &m_textureCube);
    m_textureCube = 0;
    delete m_psceneTarget;
    m_psceneTarget = nullptr;
}

void Universe::RenderEnvironmentBox(const std::vector<OcclusionGrid::PixelRect>* prects)
{
    // Corners of the six faces, each seen from inside the box.
    static const GLint kFaces[6][4][3] = {
        {{-10, 10, -10}, {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}},
        {{-10, 10, 10}, {10, 10, 10}, {10, -10, 10}, {-10, -10, 10}},
        {{-10, 10, 10}, {-10, -10, 10}, {-10, -10, -10}, {-10, 10, -10}},
        {{10, 10, 10}, {10, 10, -10}, {10, -10, -10}, {10, -10, 10}},
        {{-10, 10, -10}, {10, 10, -10}, {10, 10, 10}, {-10, 10, 10}},
        {{-10, -10, 10}, {10, -10, 10}, {10, -10, -10}, {-10, -10, -10}},
    };
    // The starfield repeats, so -1 .. 1 shows it twice across each face.
    static const GLfloat kTexCoords[4][2] = {{-1, 1}, {-1, -1}, {1, -1}, {1, 1}};
    static const GLfloat kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // Drawn after the solid scene and only where it left the cleared depth:
    // every sky fragment lands on the far plane, and the one full-screen
    // texture is sampled once per pixel that shows it, not under everything.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_textureCube);
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    glDepthFunc(GL_LEQUAL);
    GLCheck("Universe::RenderEnvironmentBox state");

    glPushMatrix();
    glColor4fv(kWhite);
    GLCheck("Universe::RenderEnvironmentBox colour");
    auto drawBox = [] {
        glBegin(GL_QUADS);
        for (const auto& face : kFaces) {
            for (int corner = 0; corner < 4; ++corner) {
                glTexCoord3f(kTexCoords[corner][0], kTexCoords[corner][1], 0.0f);
                glVertex3i(face[corner][0], face[corner][1], face[corner][2]);
            }
        }
        glEnd();
    };
    if (prects == nullptr) {
        drawBox();
    } else {
        // The rasteriser bins a draw only into the tiles its scissor reaches.
        glEnable(GL_SCISSOR_TEST);
        for (const OcclusionGrid::PixelRect& rect : *prects) {
            glScissor(rect.x, rect.y, rect.width, rect.height);
            drawBox();
        }
        glDisable(GL_SCISSOR_TEST);
    }
    glPopMatrix();
    glDepthFunc(GL_LESS);
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    GLCheck("Universe::RenderEnvironmentBox");
}

void Universe::RenderSky()
{
    // The sky turns with the view but does not move with the ship.
    glPushMatrix();
    LoadViewRotation();
    // Deep in the field the asteroids drawn cover all but a few scattered
    // pixels, and every sky fragment behind them still costs its depth
    // test: where this frame's occlusion test knows each pixel of a tile
    // covered, the sky is not drawn at all, which changes no pixel.
    RoidSelection* psel = m_pselection.get();
    if (psel != nullptr && psel->fGridOfThisFrame && SkyOpenRects(&psel->grid, &psel->skyRects))
        RenderEnvironmentBox(&psel->skyRects);
    else
        RenderEnvironmentBox();
    if (psel != nullptr)
        psel->fGridOfThisFrame = false;
    glPopMatrix();
}

void Universe::LoadViewRotation() const
{
    TQ3Quaternion viewRotation;
    Q3Quaternion_Invert(&m_pcamera->m_rotation, &viewRotation);
    TQ3Matrix4x4 matrix;
    Q3Matrix4x4_SetQuaternion(&matrix, &viewRotation);
    glLoadMatrixf(&matrix.value[0][0]);
}

void Universe::Render(int width, int height)
{
    // The world's construction makes no GL resources, so that it can be
    // built and ticked without a context: the first frame loads the sky, and
    // Roid::RenderStart makes the asteroids' texture and lists.
    if (m_textureCube == 0)
        InitCubeTexture();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    // A view with no area (a minimised window) shows nothing; its aspect and
    // the read-outs' projections would not even be finite.
    m_cSitesVisited = 0;
    m_cRoidsDrawn = 0;
    if (width <= 0 || height <= 0) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLCheck("Universe::Render empty view");
        return;
    }
    const float aspect = (float)width / (float)height;
    // Below the full size the scene goes to its own target, stretched over
    // the window before the cockpit; at the full size it is drawn as it
    // always was, straight into the window.
    const int scaleSetting = GameSettings::GetIntParam(SettingKey::kRenderScale);
    if (scaleSetting != m_renderScaleSetting) {
        m_renderScaleSetting = scaleSetting;
        m_renderScale.SetChoice(scaleSetting);
    }
    int sceneWidth = width, sceneHeight = height;
    RenderScale::ScaledSize(width, height, m_renderScale.GetScale(), &sceneWidth, &sceneHeight);
    bool fScaled = false;
    if (sceneWidth != width || sceneHeight != height) {
        if (m_psceneTarget == nullptr)
            m_psceneTarget = new SceneTarget();
        // The stretched scene covers the window's colour; what is drawn over
        // it only needs the window's depth cleared.
        glClear(GL_DEPTH_BUFFER_BIT);
        fScaled = m_psceneTarget->Begin(sceneWidth, sceneHeight);
    }
    if (!fScaled) {
        sceneWidth = width;
        sceneHeight = height;
        glViewport(0, 0, width, height);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glRenderMode(GL_RENDER);
    // The scene turns blending off; the caller's state is put back.
    const GLboolean fBlend = glIsEnabled(GL_BLEND);
    const float fogEnd = RenderSceneStart(aspect);

    Roid::RenderStart(*m_proidResources);
    const TQ3Vector3D& shipPos = m_pcamera->m_pos;
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    TQ3Vector3D apex;
    Vector3D_Subtract(&shipPos, &facing, &apex);
    const Frustum frustum(kFieldOfViewRadians, aspect, &apex, &facing, &m_pcamera->m_up, fogEnd + 1.0f);
    m_cSitesVisited = DrawRoidsInView(frustum, sceneWidth, sceneHeight,
                                      fScaled ? m_psceneTarget->GetDepthBits() : DepthBufferBits(), true);
    Roid::RenderEnd(*m_proidResources);
    RenderSceneEnd(frustum, fogEnd);
    if (fScaled)
        m_psceneTarget->End(width, height);
    if (fBlend)
        glEnable(GL_BLEND);

    m_pcockpit->RenderFrameRate(width, height);
    if (!m_fHideCockpit)
        m_pcockpit->Render(width, height);
    RenderGuides(width, height);
    m_pcockpit->RenderRefusalFlash(width, height);
    GLCheck("Universe::Render");
}

float Universe::RenderSceneStart(float aspect)
{
    // The scene is solid but for the ghost, which blends itself, as do the
    // overlays drawn over it. The sky, drawn last, relies on the depth test
    // to stay behind what is already there.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, aspect, kNearClipDistance, kFarClipDistance);

    glMatrixMode(GL_MODELVIEW);
    m_pcamera->LookAt();

    // The light turns with the view but does not move with the ship; the
    // sky, which does the same, is drawn last (RenderSceneEnd).
    glPushMatrix();
    LoadViewRotation();
    static const GLfloat kLightPosition[4] = {10.0f, 10.0f, -10.0f, 0.5f};
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
    // The ship's own light sits at the eye (identity: eye space), so the
    // rock ahead is lit even on the side the distant light leaves black.
    // Bright close by and falling off fast, so the face at contact reads
    // plainly while a rock ten units off is lit no more than before.
    if (m_fShipLight) {
        glLoadIdentity();
        static const GLfloat kEye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        static const GLfloat kShipDiffuse[4] = {1.6f, 1.6f, 1.5f, 1.0f};
        static const GLfloat kShipSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
        static const GLfloat kNone[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glLightfv(GL_LIGHT1, GL_POSITION, kEye);
        glLightfv(GL_LIGHT1, GL_AMBIENT, kNone);
        glLightfv(GL_LIGHT1, GL_DIFFUSE, kShipDiffuse);
        glLightfv(GL_LIGHT1, GL_SPECULAR, kShipSpecular);
        glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.1f);
        glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.08f);
        glEnable(GL_LIGHT1);
    } else {
        glDisable(GL_LIGHT1);
    }
    glPopMatrix();

    const TQ3Vector3D& shipPos = m_pcamera->m_pos;
    const float fogEnd = PointToFrustumDepth(shipPos);
    static const GLfloat kFogColor[4] = {0.05f, 0.05f, 0.1f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kFogColor);
    glFogf(GL_FOG_START, m_fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glEnable(GL_FOG);
    return fogEnd;
}

void Universe::RenderSceneEnd(const Frustum& frustum, float fogEnd)
{
    // Starting the fog halfway to its end leaves the gate clearer than an
    // asteroid at the same distance.
    glFogf(GL_FOG_START, m_fogStart + (fogEnd - m_fogStart) * 0.5f);
    if (m_fGateShown)
        m_pwaypoint->Render(frustum);
    // After everything solid, before the one thing seen through.
    RenderSky();
    glEnable(GL_FOG);
    RenderGhost(frustum);
    glDisable(GL_FOG);
    RenderSpaceDust();
    RenderRacingLine();
}
