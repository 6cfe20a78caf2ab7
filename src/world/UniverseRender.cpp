// SPDX-License-Identifier: MIT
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

const float kFieldOfView = 0.7853982f; // pi / 4 in single precision, the 45 degrees of the projection
const float kDepthOfFullFog = 48.0f;   // depth into the field from which the fog end stays low
// Beyond this the lattice walk's integer bounds would overflow; such a view
// (a ship flung to the far reaches by a broken step) draws no asteroids.
const float kLargestSiteCoordinate = 1.0e8f;

// Sites in the field have no negative coordinate, so the block index and
// CoordToDensity reduce to bit operations the walk can inline.
const int kSiteMask = Universe::kBlockSize - 1;
static_assert((Universe::kBlockSize & kSiteMask) == 0, "the block size is a power of two");

inline int LayerOfDepth(int depth)
{
    return std::min((int)((unsigned)depth / (unsigned)Universe::kBlockSize), Universe::kLayerCount - 1);
}

struct SiteRange {
    int lo[3]; // first site on each axis
    int hi[3]; // one past the last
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

// The y extent of the frustum's cross-section at x: the frustum is the
// pyramid of its five points, so the section is the hull of where its eight
// edges cross the plane. Widened by a site each way against rounding; false
// when the plane misses the pyramid.
bool SliceYRange(const Frustum& frustum, int x, int* plo, int* phi)
{
    static const int kEdges[8][2] = {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {0, 1}, {1, 3}, {3, 2}, {2, 0}};
    const double c = x;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const auto& edge : kEdges) {
        const TQ3Vector3D& p = frustum.m_apt[edge[0]];
        const TQ3Vector3D& q = frustum.m_apt[edge[1]];
        const double px = p.x - c, qx = q.x - c;
        if (px * qx > 0.0)
            continue;   // both ends on one side
        if (px == qx) { // the edge lies in the plane
            lo = std::min(lo, (double)std::min(p.y, q.y));
            hi = std::max(hi, (double)std::max(p.y, q.y));
            continue;
        }
        const double y = p.y + (q.y - p.y) * (px / (px - qx));
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    if (!(lo <= hi))
        return false;
    lo = std::max((double)*plo, std::floor(lo) - 1.0);
    hi = std::min((double)*phi, std::ceil(hi) + 1.0);
    if (!(lo <= hi))
        return false;
    *plo = (int)lo;
    *phi = (int)hi;
    return true;
}

// The frustum's planes as bounds on z along a row of fixed x and y. Plane i
// passes a site when nz z >= rhs(x, y) = -(nx x + ny y + d); each bound is
// widened by a small allowance, worked in double, so that no site that
// Frustum::IsPointInside accepts in float is ever cut: the exact test still
// decides for every site that is left.
class RowClipper {
public:
    RowClipper(const Frustum& frustum, const SiteRange& range)
    {
        double reach = 0.0;
        for (int axis = 0; axis < 3; ++axis)
            reach += std::max(std::fabs((double)range.lo[axis]), std::fabs((double)range.hi[axis]));
        for (int i = 0; i < kPlanes; ++i) {
            const Plane& plane = frustum.m_aplane[i];
            const double allowance = 1.0e-5 * (1.0 + reach + std::fabs((double)plane.m_distance));
            m_nx[i] = plane.m_normal.x;
            m_ny[i] = plane.m_normal.y;
            m_nz[i] = plane.m_normal.z;
            m_invNz[i] = m_nz[i] != 0.0 ? 1.0 / m_nz[i] : 0.0;
            m_base[i] = -(plane.m_distance + allowance);
        }
    }

    void StartSlice(int x)
    {
        for (int i = 0; i < kPlanes; ++i)
            m_slice[i] = m_base[i] - m_nx[i] * x;
    }

    // Narrows [*plo, *phi] (inclusive) for the row (x, y) of the current
    // slice; false when nothing is left.
    bool Clip(int y, int* plo, int* phi) const
    {
        double lo = *plo;
        double hi = *phi;
        for (int i = 0; i < kPlanes; ++i) {
            const double rhs = m_slice[i] - m_ny[i] * y;
            if (m_nz[i] > 0.0)
                lo = std::max(lo, Ceil(std::max(rhs * m_invNz[i], lo - 1.0)));
            else if (m_nz[i] < 0.0)
                hi = std::min(hi, Floor(std::min(rhs * m_invNz[i], hi + 1.0)));
            else if (rhs > 0.0)
                return false;
        }
        if (!(lo <= hi))
            return false;
        *plo = (int)lo;
        *phi = (int)hi;
        return true;
    }

private:
    enum { kPlanes = 5 };
    // For values already brought within the int range; cheaper than the
    // library's rounding where that is a call.
    static double Ceil(double v)
    {
        const double t = (double)(long long)v;
        return t < v ? t + 1.0 : t;
    }
    static double Floor(double v)
    {
        const double t = (double)(long long)v;
        return t > v ? t - 1.0 : t;
    }

    double m_nx[kPlanes], m_ny[kPlanes], m_nz[kPlanes], m_invNz[kPlanes];
    double m_base[kPlanes];
    double m_slice[kPlanes];
};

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
    RowClipper clipper(frustum, range);
    int cVisited = 0;
    // Rows run along z, the block's innermost index, so a row reads one
    // contiguous stretch of the grid.
    for (int x = range.lo[0]; x < range.hi[0]; ++x) {
        int yFirst = range.lo[1];
        int yLast = range.hi[1] - 1;
        if (!SliceYRange(frustum, x, &yFirst, &yLast))
            continue;
        clipper.StartSlice(x);
        for (int y = yFirst; y <= yLast; ++y) {
            int zFirst = range.lo[2];
            int zLast = range.hi[2] - 1;
            if (!clipper.Clip(y, &zFirst, &zLast))
                continue;
            cVisited += zLast - zFirst + 1;
            Roid* const(*column)[kLayerCount] = m_aproid[x & kSiteMask][y & kSiteMask];
            // Until z reaches the row's smaller other coordinate, z itself
            // sets the layer; from there on the layer stays that of the row.
            const int depthOfRow = std::min(x, y);
            int z = zFirst;
            for (const int zShallow = std::min(zLast + 1, depthOfRow); z < zShallow; ++z) {
                Roid* proid = column[z & kSiteMask][LayerOfDepth(z)];
                if (proid != nullptr)
                    visit(proid, {(float)x, (float)y, (float)z}, pcontext);
            }
            const int layer = LayerOfDepth(depthOfRow);
            for (; z <= zLast; ++z) {
                Roid* proid = column[z & kSiteMask][layer];
                if (proid != nullptr)
                    visit(proid, {(float)x, (float)y, (float)z}, pcontext);
            }
        }
    }
    return cVisited;
}

void Universe::InitCubeTexture()
{
    // Loading again replaces the starfield rather than leaking the old one.
    if (m_textureCube != 0)
        glDeleteTextures(1, &m_textureCube);
    m_textureCube = 0;
    if (LoadImageTexture(&m_textureCube, "starfield-1024.jpg") == 0)
        return;
    // Without its image the sky would draw untextured, that is white, and the
    // menus' pale text over it could not be read: it shows as empty space.
    static const GLubyte kDeepSpace[4] = {0, 0, 0, 255};
    glBindTexture(GL_TEXTURE_2D, m_textureCube);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kDeepSpace);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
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
