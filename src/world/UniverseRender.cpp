// Drawing of the scene: the starfield box, the asteroids in view, the gate and
// the frame-rate read-out. The cockpit is in UniverseCockpit.cpp.
#include "world/Universe.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "gfx/ImageTexture.h"
#include "gfx/Overlay.h"
#include "math/Plane.h"
#include "roids/Roid.h"
#include "world/Camera.h"
#include "world/Waypoint.h"

namespace {

const float kFieldOfView = 0.7853982f;   // pi / 4 in single precision, the 45 degrees of the projection
const float kDepthOfFullFog = 48.0f;     // depth into the field from which the fog end stays low
// Beyond this the lattice walk's integer bounds would overflow; such a view
// (a ship flung to the far reaches by a broken step) draws no asteroids.
const float kLargestSiteCoordinate = 1.0e8f;

struct SiteRange {
    int lo[3];  // first site on each axis
    int hi[3];  // one past the last
};

// The sites under the frustum's bounding box: negative
// coordinates hold nothing, so the lower bounds stop at 0; the upper bounds
// are excluded. False when the box is empty or not finite.
bool BoundingSiteRange(const Frustum& frustum, SiteRange* prange)
{
    float box[6];
    frustum.GetBoundingBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = box[2 * axis];
        const float hi = box[2 * axis + 1];
        if (!(std::fabs(lo) < kLargestSiteCoordinate && std::fabs(hi) < kLargestSiteCoordinate))
            return false;
        prange->lo[axis] = (int)std::floor(std::max(lo, 0.0f));
        prange->hi[axis] = (int)std::ceil(hi);
        if (prange->lo[axis] >= prange->hi[axis])
            return false;
    }
    return true;
}

// Narrows [*plo, *phi] (inclusive x bounds) to the x sites of the row (y, z)
// that can pass all five planes. Each plane n.p + d >= 0 is linear in x; the
// bound is worked out in double with a small allowance, so that no site that
// Frustum::IsPointInside accepts in float is ever cut: the exact test still
// decides for every site that is left.
bool ClipRowToFrustum(const Frustum& frustum, int y, int z, int* plo, int* phi)
{
    double lo = *plo;
    double hi = *phi;
    const double reach = std::max(std::fabs(lo), std::fabs(hi)) + std::fabs((double)y) + std::fabs((double)z);
    for (const Plane& plane : frustum.m_aplane) {
        const double nx = plane.m_normal.x;
        const double rest = (double)plane.m_normal.y * y + (double)plane.m_normal.z * z + plane.m_distance;
        const double allowance = 1.0e-5 * (1.0 + reach + std::fabs((double)plane.m_distance));
        const double rhs = -(rest + allowance);  // need nx * x >= rhs
        if (nx > 0.0)
            lo = std::max(lo, std::ceil(rhs / nx));
        else if (nx < 0.0)
            hi = std::min(hi, std::floor(rhs / nx));
        else if (rhs > 0.0)
            return false;
        if (!(lo <= hi))
            return false;
    }
    *plo = (int)lo;
    *phi = (int)hi;
    return true;
}

struct DrawContext {
    const Frustum* pfrustum;
    int cDrawn;
};

void DrawRoidAtSite(Roid* proid, const TQ3Vector3D& site, void* pcontext)
{
    DrawContext* pdraw = static_cast<DrawContext*>(pcontext);
    if (proid->Render(site, *pdraw->pfrustum))
        ++pdraw->cDrawn;
}

} // namespace

float Universe::PointToFrustumDepth(const TQ3Vector3D& pt) const
{
    const float depth = std::min(pt.x, std::min(pt.y, pt.z));
    if (depth <= 0.0f)
        return m_fogEndHigh;
    if (depth >= kDepthOfFullFog)
        return m_fogEndLow;
    return m_fogEndHigh - (m_fogEndHigh - m_fogEndLow) * (depth / kDepthOfFullFog);
}

int Universe::VisitSitesInView(const Frustum& frustum, SiteVisitor visit, void* pcontext) const
{
    SiteRange range;
    if (!BoundingSiteRange(frustum, &range))
        return 0;
    int cVisited = 0;
    for (int z = range.lo[2]; z < range.hi[2]; ++z) {
        for (int y = range.lo[1]; y < range.hi[1]; ++y) {
            int xFirst = range.lo[0];
            int xLast = range.hi[0] - 1;
            if (!ClipRowToFrustum(frustum, y, z, &xFirst, &xLast))
                continue;
            const int depthOfRow = std::min(y, z);
            cVisited += xLast - xFirst + 1;
            for (int x = xFirst; x <= xLast; ++x) {
                const int layer = CoordToDensity(std::min(x, depthOfRow));
                Roid* proid = m_aproid[x % kBlockSize][y % kBlockSize][z % kBlockSize][layer];
                if (proid != nullptr) {
                    const TQ3Vector3D site = {(float)x, (float)y, (float)z};
                    visit(proid, site, pcontext);
                }
            }
        }
    }
    return cVisited;
}

void Universe::InitCubeTexture()
{
    GLuint texture = 0;
    LoadImageTexture(&texture, "starfield-1024.jpg");
    m_textureCube = texture;
}

void Universe::RenderEnvironmentBox()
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

    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_textureCube);
    glDepthMask(GL_FALSE);
    glReportError();

    glPushMatrix();
    glColor4fv(kWhite);
    glReportError();
    glBegin(GL_QUADS);
    for (const auto& face : kFaces) {
        for (int corner = 0; corner < 4; ++corner) {
            glTexCoord3f(kTexCoords[corner][0], kTexCoords[corner][1], 0.0f);
            glVertex3i(face[corner][0], face[corner][1], face[corner][2]);
        }
    }
    glEnd();
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glReportError();
}

void Universe::Render(int width, int height)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A view with no area (a minimised window) shows nothing; its aspect and
    // the read-outs' projections would not even be finite.
    m_cSitesVisited = 0;
    m_cRoidsDrawn = 0;
    if (width <= 0 || height <= 0) {
        glDebugStr();
        return;
    }
    const float aspect = (float)width / (float)height;
    glViewport(0, 0, width, height);
    glRenderMode(GL_RENDER);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, (double)0.1f, 100.0);

    glMatrixMode(GL_MODELVIEW);
    m_pcamera->LookAt();

    // The sky and the light turn with the view but do not move with the ship.
    glPushMatrix();
    glLoadIdentity();
    TQ3Quaternion viewRotation;
    Q3Quaternion_Invert(&m_pcamera->m_rotation, &viewRotation);
    TQ3Matrix4x4 matrix;
    Q3Matrix4x4_SetQuaternion(&matrix, &viewRotation);
    glLoadMatrixf(&matrix.value[0][0]);
    RenderEnvironmentBox();
    static const GLfloat kLightPosition[4] = {10.0f, 10.0f, -10.0f, 0.5f};
    glLightfv(GL_LIGHT0, GL_POSITION, kLightPosition);
    glPopMatrix();

    const TQ3Vector3D& shipPos = m_pcamera->m_pos;
    const float fogEnd = PointToFrustumDepth(shipPos);
    static const GLfloat kFogColor[4] = {0.05f, 0.05f, 0.1f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, kFogColor);
    glFogf(GL_FOG_START, m_fogStart);
    glFogf(GL_FOG_END, fogEnd);
    glEnable(GL_FOG);

    Roid::RenderStart();
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    TQ3Vector3D apex;
    Vector3D_Subtract(&shipPos, &facing, &apex);
    const Frustum frustum(kFieldOfView, aspect, &apex, &facing, &m_pcamera->m_up, fogEnd + 1.0f);
    DrawContext draw = {&frustum, 0};
    m_cSitesVisited = VisitSitesInView(frustum, DrawRoidAtSite, &draw);
    m_cRoidsDrawn = draw.cDrawn;
    Roid::RenderEnd();

    // Starting the fog halfway to its end leaves the gate clearer than an
    // asteroid at the same distance.
    glFogf(GL_FOG_START, m_fogStart + (fogEnd - m_fogStart) * 0.5f);
    m_pwaypoint->Render(frustum);
    glDisable(GL_FOG);

    if (m_poverlayFPS != nullptr) {
        m_poverlayFPS->SetString(m_fps);
        m_poverlayFPS->Render(width, height);
    }
    if (!m_fHideCockpit)
        RenderCockpit(width, height);
    glDebugStr();
}
