// SPDX-License-Identifier: MIT
#include "world/OcclusionGrid.h"

#include "roids/RoidMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Our projection and the driver's differ by float rounding, and the
// rasteriser snaps vertices to a 256th of a pixel: occluders shrink and the
// spheres tested grow by about this many pixels, well beyond both.
const double kOccluderSlackPixels = 0.125;
const double kTestedSlackPixels = 0.25;

const int kCellPixels = 4;
const unsigned kAllBits = 0xffffu;

// The bits of pixel row row of a cell whose first column is x0 for the
// columns from lo to hi.
unsigned RowBits(int lo, int hi, int x0, int row)
{
    lo = std::max(lo, x0) - x0;
    hi = std::min(hi, x0 + kCellPixels - 1) - x0;
    return lo > hi ? 0u : ((1u << (hi - lo + 1)) - 1u) << (lo + kCellPixels * row);
}

void Normalise(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0.0)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Whole pixel indices from pixel coordinates, kept to [lo, hi]; cheaper
// than the library's rounding, which is a call here.
int CeilWithin(double v, int lo, int hi)
{
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    const int t = static_cast<int>(v);
    return t < v ? t + 1 : t;
}

int FloorWithin(double v, int lo, int hi)
{
    if (!(v < hi))
        return hi;
    if (v < lo)
        return lo;
    const int t = static_cast<int>(v);
    return t > v ? t - 1 : t;
}

} // namespace

void OcclusionGrid::Start(const TQ3Vector3D& eye, const TQ3Vector3D& lookAt, const TQ3Vector3D& up, float fovYRadians,
                          int width, int height, float nearDistance, int depthBits)
{
    // The basis gluLookAt makes.
    m_aeye[0] = eye.x;
    m_aeye[1] = eye.y;
    m_aeye[2] = eye.z;
    m_aforward[0] = (double)lookAt.x - eye.x;
    m_aforward[1] = (double)lookAt.y - eye.y;
    m_aforward[2] = (double)lookAt.z - eye.z;
    Normalise(m_aforward);
    const double aup[3] = {up.x, up.y, up.z};
    Cross(m_aforward, aup, m_aright);
    Normalise(m_aright);
    Cross(m_aright, m_aforward, m_aup);

    m_focal = 0.5 * height / std::tan(0.5 * fovYRadians);
    m_near = nearDistance;
    // A depth buffer of n bits tells apart depths about z^2 / (near 2^n) apart;
    // four such steps leave room for the rasteriser's own rounding.
    m_depthStep = 4.0 / (nearDistance * std::ldexp(1.0, std::max(8, std::min(depthBits, 32))));

    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_cellColumns = (m_width + kCellPixels - 1) / kCellPixels;
    m_cellRows = (m_height + kCellPixels - 1) / kCellPixels;
    m_acell.assign(static_cast<size_t>(m_cellColumns) * m_cellRows, Cell{FLT_MAX, FLT_MAX, 0u});
    m_asolid.assign(m_cellRows, SolidSpan());
}

OcclusionGrid::EyePoint OcclusionGrid::ToEye(const TQ3Vector3D& point) const
{
    const double d[3] = {point.x - m_aeye[0], point.y - m_aeye[1], point.z - m_aeye[2]};
    return {d[0] * m_aright[0] + d[1] * m_aright[1] + d[2] * m_aright[2],
            d[0] * m_aup[0] + d[1] * m_aup[1] + d[2] * m_aup[2],
            d[0] * m_aforward[0] + d[1] * m_aforward[1] + d[2] * m_aforward[2]};
}

float OcclusionGrid::DepthOf(const TQ3Vector3D& point) const { return static_cast<float>(ToEye(point).depth); }

double OcclusionGrid::DepthMargin(double depth) const { return 1.0e-3 + m_depthStep * depth * depth; }

// The pixel centres on a row whose rays meet a sphere (c, r): with the ray
// v = (X, Y, F) through the centre offset (X, Y) from the view's middle, those
// where (v.c)^2 >= (|c|^2 - r^2) |v|^2, an interval of X for a sphere wholly
// in front of the eye.
OcclusionGrid::SphereRows::SphereRows(const OcclusionGrid& grid, const EyePoint& c, double r)
    : m_cx(c.x),
      m_cy(c.y),
      m_focalDepth(grid.m_focal * c.depth),
      m_focal2(grid.m_focal * grid.m_focal),
      m_k(c.x * c.x + c.y * c.y + c.depth * c.depth - r * r),
      m_a(r * r - c.y * c.y - c.depth * c.depth),
      m_halfW(0.5 * grid.m_width),
      m_halfH(0.5 * grid.m_height),
      m_width(grid.m_width)
{
    m_inv2a = m_a < 0.0 ? 0.5 / m_a : 0.0;
    // The pixels the bounding box of the sphere reaches: its corners'
    // projections hold it.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const double depth : {c.depth - r, c.depth + r})
        for (const double d : {-r, r}) {
            const double x = (c.x + d) * grid.m_focal / depth;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            const double y = (c.y + d) * grid.m_focal / depth;
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    m_x0 = CeilWithin(m_halfW + x0 - 0.5, 0, grid.m_width);
    m_x1 = FloorWithin(m_halfW + x1 - 0.5, -1, grid.m_width - 1);
    m_y0 = CeilWithin(m_halfH + y0 - 0.5, 0, grid.m_height);
    m_y1 = FloorWithin(m_halfH + y1 - 0.5, -1, grid.m_height - 1);
}

bool OcclusionGrid::SphereRows::Span(int y, int* px0, int* px1) const
{
    const double yy = y + 0.5 - m_halfH;
    const double q = yy * m_cy + m_focalDepth;
    const double b = 2.0 * m_cx * q;
    const double cc = q * q - m_k * (yy * yy + m_focal2);
    const double discriminant = b * b - 4.0 * m_a * cc;
    if (!(m_a < 0.0) || !(discriminant >= 0.0))
        return false;
    const double root = std::sqrt(discriminant);
    *px0 = CeilWithin(m_halfW + (-b + root) * m_inv2a - 0.5, 0, m_width);
    *px1 = FloorWithin(m_halfW + (-b - root) * m_inv2a - 0.5, -1, m_width - 1);
    return *px0 <= *px1;
}

bool OcclusionGrid::IsHidden(const TQ3Vector3D& centre, float radius) const
{
    const EyePoint c = ToEye(centre);
    const double nearest = c.depth - radius;
    // Cut by the near plane, its pixels would not follow the cone below.
    if (nearest <= m_near * 1.01 + 1.0e-3)
        return false;
    // Grown by a pixel's width at its depth against rounding.
    const double r = radius * (1.0 + 1.0e-4) + kTestedSlackPixels * (c.depth + radius) / m_focal;
    const float limit = static_cast<float>(nearest - DepthMargin(nearest));
    const SphereRows rows(*this, c, r);
    if (rows.m_y0 > rows.m_y1 || rows.m_x0 > rows.m_x1)
        return true; // not one pixel centre reached
    // Deep in the field most spheres lie behind cells covered whole, all
    // over their bounding box.
    bool fBoxCovered = true;
    for (int cellRow = rows.m_y0 / kCellPixels; cellRow <= rows.m_y1 / kCellPixels && fBoxCovered; ++cellRow) {
        const SolidSpan& solid = m_asolid[cellRow];
        fBoxCovered = solid.depth < limit && solid.lo <= rows.m_x0 / kCellPixels && rows.m_x1 / kCellPixels <= solid.hi;
    }
    if (fBoxCovered)
        return true;
    fBoxCovered = true;
    for (int cellRow = rows.m_y0 / kCellPixels; cellRow <= rows.m_y1 / kCellPixels && fBoxCovered; ++cellRow) {
        const Cell* prow = &m_acell[static_cast<size_t>(cellRow) * m_cellColumns];
        for (int cell = rows.m_x0 / kCellPixels; cell <= rows.m_x1 / kCellPixels && fBoxCovered; ++cell)
            fBoxCovered = prow[cell].full < limit;
    }
    if (fBoxCovered)
        return true;
    for (int cellRow = rows.m_y0 / kCellPixels; cellRow <= rows.m_y1 / kCellPixels; ++cellRow) {
        // The pixel centres the sphere reaches on the cell row's rows.
        int alo[kCellPixels], ahi[kCellPixels];
        int lo = m_width, hi = -1;
        const int yFirst = cellRow * kCellPixels;
        for (int row = 0; row < kCellPixels; ++row) {
            const int y = yFirst + row;
            alo[row] = 0;
            ahi[row] = -1;
            if (y < rows.m_y0 || y > rows.m_y1 || !rows.Span(y, &alo[row], &ahi[row]))
                continue;
            lo = std::min(lo, alo[row]);
            hi = std::max(hi, ahi[row]);
        }
        const Cell* prow = &m_acell[static_cast<size_t>(cellRow) * m_cellColumns];
        for (int cell = lo / kCellPixels; cell <= hi / kCellPixels && lo <= hi; ++cell) {
            const Cell& covered = prow[cell];
            if (covered.full < limit)
                continue;
            if (!(covered.partDepth < limit))
                return false;
            unsigned reached = 0;
            for (int row = 0; row < kCellPixels; ++row)
                reached |= RowBits(alo[row], ahi[row], cell * kCellPixels, row);
            if ((reached & ~covered.partMask) != 0)
                return false;
        }
    }
    return true;
}

unsigned OcclusionGrid::OutsideBits(int cellRow, int cell) const
{
    if ((cell + 1) * kCellPixels <= m_width && (cellRow + 1) * kCellPixels <= m_height)
        return 0u;
    unsigned bits = 0;
    for (int row = 0; row < kCellPixels; ++row)
        bits |= cellRow * kCellPixels + row < m_height
                    ? RowBits(m_width, m_width + kCellPixels, cell * kCellPixels, row)
                    : RowBits(0, m_width + kCellPixels, cell * kCellPixels, row);
    return bits;
}

void OcclusionGrid::Cover(int cellRow, int cell, unsigned mask, float depth)
{
    Cell& c = m_acell[static_cast<size_t>(cellRow) * m_cellColumns + cell];
    if (!(depth < c.full))
        return;
    if (mask == kAllBits) {
        c.full = depth;
        if (!(c.partDepth < depth))
            c.partMask = 0;
        return;
    }
    if (c.partMask == 0 || !(c.partDepth < c.full)) {
        c.partMask = mask;
        c.partDepth = depth;
        return;
    }
    // The parts joined, at the farther depth. Drawn nearest first, the new
    // part is seldom much farther.
    const unsigned joined = c.partMask | mask;
    const float joinedDepth = std::max(c.partDepth, depth);
    if (joined == kAllBits) {
        c.full = joinedDepth;
        if (depth < c.partDepth) {
            c.partMask = mask;
            c.partDepth = depth;
        }
        return;
    }
    c.partMask = joined;
    c.partDepth = joinedDepth;
}

void OcclusionGrid::AddConvexOccluder(const TQ3Vector3D& centre, const RoidMesh& mesh)
{
    const double deepest = FrontFacesOf(centre, mesh);
    if (deepest <= 0.0 || !OutlineFrontCorners())
        return;
    double yLo = HUGE_VAL, yHi = -HUGE_VAL;
    for (const ScreenPoint& p : m_aoutline) {
        yLo = std::min(yLo, p.y);
        yHi = std::max(yHi, p.y);
    }
    const double halfH = 0.5 * m_height;
    const int y0 = CeilWithin(halfH + yLo - 0.5, 0, m_height);
    const int y1 = FloorWithin(halfH + yHi - 0.5, -1, m_height - 1);
    if (y0 > y1)
        return;
    NarrowRowsToOutline(y0, y1);
    CoverOutlineRows(y0, y1, static_cast<float>(deepest));
}

double OcclusionGrid::FrontFacesOf(const TQ3Vector3D& centre, const RoidMesh& mesh)
{
    const size_t cVertices = mesh.vertices.size();
    if (mesh.indices.empty() || cVertices < 4)
        return 0.0;
    m_aeyeVertices.resize(cVertices);
    m_afrontVertex.assign(cVertices, 0);
    for (size_t i = 0; i < cVertices; ++i) {
        const RoidVertex& v = mesh.vertices[i];
        const EyePoint e = ToEye({centre.x + v.x, centre.y + v.y, centre.z + v.z});
        // Cut by the near plane, the mesh would be open there.
        if (e.depth <= m_near * 1.01 + 1.0e-3)
            return 0.0;
        m_aeyeVertices[i] = e;
    }
    // The ray through a pixel meets the front faces first, so no fragment
    // lies deeper than their deepest corner, and their corners alone make
    // the outline.
    double deepest = 0.0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const EyePoint& a = m_aeyeVertices[mesh.indices[i]];
        const EyePoint& b = m_aeyeVertices[mesh.indices[i + 1]];
        const EyePoint& c = m_aeyeVertices[mesh.indices[i + 2]];
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.depth - a.depth;
        const double vx = c.x - a.x, vy = c.y - a.y, vz = c.depth - a.depth;
        // Eye space here is left-handed (depth ahead), so outward normals of
        // counter-clockwise faces come out reversed: (u x v) . a > 0 faces us.
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        if (nx * a.x + ny * a.y + nz * a.depth >= 0.0) {
            deepest = std::max(deepest, std::max(a.depth, std::max(b.depth, c.depth)));
            for (size_t k = i; k < i + 3; ++k)
                m_afrontVertex[mesh.indices[k]] = 1;
        }
    }
    return deepest;
}

bool OcclusionGrid::OutlineFrontCorners()
{
    m_ahull.clear();
    for (size_t i = 0; i < m_aeyeVertices.size(); ++i)
        if (m_afrontVertex[i]) {
            const EyePoint& e = m_aeyeVertices[i];
            m_ahull.push_back({e.x * m_focal / e.depth, e.y * m_focal / e.depth});
        }
    // The mesh is convex (its quads are flat, its corners on a sphere), so
    // its outline is the hull of its corners on screen.
    std::sort(m_ahull.begin(), m_ahull.end(),
              [](const ScreenPoint& p, const ScreenPoint& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    std::vector<ScreenPoint>& hull = m_aoutline;
    hull.clear();
    auto turn = [](const ScreenPoint& o, const ScreenPoint& a, const ScreenPoint& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const size_t start = hull.size();
        for (size_t k = 0; k < m_ahull.size(); ++k) {
            const ScreenPoint& p = pass == 0 ? m_ahull[k] : m_ahull[m_ahull.size() - 1 - k];
            while (hull.size() >= start + 2 && turn(hull[hull.size() - 2], hull.back(), p) <= 0.0)
                hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back(); // the last point starts the other chain
    }
    return hull.size() >= 3;
}

void OcclusionGrid::NarrowRowsToOutline(int y0, int y1)
{
    // Each row's stretch lies inside every edge (counter-clockwise: on its
    // left) by the slack. Only edges within the slack of a row, in height,
    // can bring a point of that row nearer to them than the slack, so each
    // edge narrows only its own rows.
    const std::vector<ScreenPoint>& hull = m_aoutline;
    const double halfH = 0.5 * m_height;
    m_aspanLo.assign(y1 - y0 + 1, -HUGE_VAL);
    m_aspanHi.assign(y1 - y0 + 1, HUGE_VAL);
    const size_t cEdges = hull.size();
    for (size_t i = 0; i < cEdges; ++i) {
        const ScreenPoint& p = hull[i];
        const ScreenPoint& q = hull[(i + 1) % cEdges];
        const double ex = q.x - p.x, ey = q.y - p.y;
        const double need = kOccluderSlackPixels * std::sqrt(ex * ex + ey * ey);
        // The bound moves by ex / ey a row.
        const double step = ey != 0.0 ? ex / ey : 0.0;
        const int first =
            std::max(y0, CeilWithin(halfH + std::min(p.y, q.y) - kOccluderSlackPixels - 0.5, 0, m_height));
        const int last =
            std::min(y1, FloorWithin(halfH + std::max(p.y, q.y) + kOccluderSlackPixels - 0.5, -1, m_height - 1));
        if (first > last)
            continue;
        // ex (yy - p.y) - ey (X - p.x) >= need, that is X beyond
        // p.x + (ex (yy - p.y) - need) / ey.
        if (ey == 0.0) {
            for (int y = first; y <= last; ++y)
                if (ex * (y + 0.5 - halfH - p.y) < need)
                    m_aspanHi[y - y0] = -HUGE_VAL;
            continue;
        }
        double bound = p.x + (ex * (first + 0.5 - halfH - p.y) - need) / ey;
        if (ey > 0.0)
            for (int y = first; y <= last; ++y, bound += step)
                m_aspanHi[y - y0] = std::min(m_aspanHi[y - y0], bound);
        else
            for (int y = first; y <= last; ++y, bound += step)
                m_aspanLo[y - y0] = std::max(m_aspanLo[y - y0], bound);
    }
}

void OcclusionGrid::OutlinePixels(int y, int y0, int y1, int* px0, int* px1) const
{
    *px0 = 0;
    *px1 = -1;
    if (y < y0 || y > y1)
        return;
    const double lo = m_aspanLo[y - y0], hi = m_aspanHi[y - y0];
    if (!(lo <= hi) || lo == -HUGE_VAL || hi == HUGE_VAL)
        return;
    const double halfW = 0.5 * m_width;
    *px0 = CeilWithin(halfW + lo - 0.5, 0, m_width);
    *px1 = FloorWithin(halfW + hi - 0.5, -1, m_width - 1);
}

void OcclusionGrid::CoverOutlineRows(int y0, int y1, float depth)
{
    for (int cellRow = y0 / kCellPixels; cellRow <= y1 / kCellPixels; ++cellRow) {
        const int yFirst = cellRow * kCellPixels;
        int alo[kCellPixels], ahi[kCellPixels];
        int lo = m_width, hi = -1, innerLo = 0, innerHi = m_width - 1;
        for (int row = 0; row < kCellPixels; ++row) {
            OutlinePixels(yFirst + row, y0, y1, &alo[row], &ahi[row]);
            if (alo[row] <= ahi[row]) {
                lo = std::min(lo, alo[row]);
                hi = std::max(hi, ahi[row]);
            }
            innerLo = std::max(innerLo, alo[row]);
            innerHi = std::min(innerHi, ahi[row]);
        }
        if (lo > hi)
            continue;
        // Cells every row covers from side to side, then the ragged ends.
        const int firstInner = (innerLo + kCellPixels - 1) / kCellPixels;
        const int lastInner = innerLo <= innerHi ? (innerHi + 1) / kCellPixels - 1 : firstInner - 1;
        // Cells of the row's solid stretch are already nearer than this.
        SolidSpan& solid = m_asolid[cellRow];
        const bool fBehindSolid = !(depth < solid.depth);
        for (int cell = lo / kCellPixels; cell <= hi / kCellPixels; ++cell) {
            if (fBehindSolid && cell >= solid.lo && cell <= solid.hi) {
                cell = solid.hi;
                continue;
            }
            unsigned mask = kAllBits;
            if (cell < firstInner || cell > lastInner) {
                mask = OutsideBits(cellRow, cell);
                for (int row = 0; row < kCellPixels; ++row)
                    mask |= RowBits(alo[row], ahi[row], cell * kCellPixels, row);
            }
            Cover(cellRow, cell, mask, depth);
        }
        if (firstInner > lastInner)
            continue;
        if (solid.lo <= solid.hi && solid.lo <= lastInner + 1 && firstInner <= solid.hi + 1)
            solid = {std::min(solid.lo, firstInner), std::max(solid.hi, lastInner), std::max(solid.depth, depth)};
        else if (lastInner - firstInner > solid.hi - solid.lo)
            solid = {firstInner, lastInner, depth};
    }
}

bool OcclusionGrid::OpenRects(int tilePixels, size_t maxRects, std::vector<PixelRect>* prects) const
{
    prects->clear();
    const int cellsPerTile = std::max(1, tilePixels / kCellPixels);
    const int tilePixelsWhole = cellsPerTile * kCellPixels;
    const int tileColumns = (m_cellColumns + cellsPerTile - 1) / cellsPerTile;
    std::vector<char> open(tileColumns);
    // The rectangles reaching the tile row below this one and those reaching
    // this one, left to right.
    std::vector<size_t> below, reaching;
    for (int tileRow = 0; tileRow * cellsPerTile < m_cellRows; ++tileRow) {
        std::fill(open.begin(), open.end(), 0);
        const int rowEnd = std::min(m_cellRows, (tileRow + 1) * cellsPerTile);
        for (int cellRow = tileRow * cellsPerTile; cellRow < rowEnd; ++cellRow) {
            const SolidSpan& solid = m_asolid[cellRow];
            const Cell* prow = &m_acell[static_cast<size_t>(cellRow) * m_cellColumns];
            for (int cell = 0; cell < m_cellColumns; ++cell) {
                if (cell >= solid.lo && cell <= solid.hi) {
                    cell = solid.hi;
                    continue;
                }
                if (!(prow[cell].full < FLT_MAX))
                    open[cell / cellsPerTile] = 1;
            }
        }
        const int y = tileRow * tilePixelsWhole;
        const int height = std::min(m_height, y + tilePixelsWhole) - y;
        reaching.clear();
        size_t k = 0;
        for (int tile = 0; tile < tileColumns;) {
            if (!open[tile]) {
                ++tile;
                continue;
            }
            int end = tile;
            while (end < tileColumns && open[end])
                ++end;
            const int x = tile * tilePixelsWhole;
            const int width = std::min(m_width, end * tilePixelsWhole) - x;
            tile = end;
            while (k < below.size() && (*prects)[below[k]].x < x)
                ++k;
            if (k < below.size() && (*prects)[below[k]].x == x && (*prects)[below[k]].width == width) {
                (*prects)[below[k]].height += height;
                reaching.push_back(below[k++]);
                continue;
            }
            if (prects->size() == maxRects)
                return false;
            reaching.push_back(prects->size());
            prects->push_back({x, y, width, height});
        }
        below.swap(reaching);
    }
    return true;
}
