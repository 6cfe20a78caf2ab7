// SPDX-License-Identifier: MIT
// What the view reaches, worked out without GL: the depth of the fog and of
// the culling frustum, and the walk over the lattice sites the frustum may
// hold. The drawing (UniverseRender.cpp) and the tests share it.
#include "world/Universe.h"

#include <algorithm>
#include <cmath>

#include "math/Plane.h"

namespace {

const float kDepthOfFullFog = 48.0f; // depth into the field from which the fog end stays low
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
            const std::unique_ptr<Roid>(*column)[kLayerCount] = m_aproid[x & kSiteMask][y & kSiteMask];
            // Until z reaches the row's smaller other coordinate, z itself
            // sets the layer; from there on the layer stays that of the row.
            const int depthOfRow = std::min(x, y);
            int z = zFirst;
            for (const int zShallow = std::min(zLast + 1, depthOfRow); z < zShallow; ++z) {
                Roid* proid = column[z & kSiteMask][LayerOfDepth(z)].get();
                if (proid != nullptr)
                    visit(proid, {(float)x, (float)y, (float)z}, pcontext);
            }
            const int layer = LayerOfDepth(depthOfRow);
            for (; z <= zLast; ++z) {
                Roid* proid = column[z & kSiteMask][layer].get();
                if (proid != nullptr)
                    visit(proid, {(float)x, (float)y, (float)z}, pcontext);
            }
        }
    }
    return cVisited;
}
