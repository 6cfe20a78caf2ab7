// SPDX-License-Identifier: MIT
#pragma once

#include <cfloat>
#include <cstddef>
#include <vector>

#include "math/qmath.h"

struct RoidMesh;

// What the spheres drawn so far hide, kept for each pixel centre of the view,
// so that a field drawn front to back can leave out asteroids that could not
// change a single pixel. It only ever errs on the side of drawing:
// - an occluder, a convex mesh, covers the pixels whose centres lie inside
//   its outline on screen by a margin, at the depth of its deepest front
//   face, the farthest its nearest surface can be;
// - a sphere is hidden only when every pixel centre its bounding box can
//   reach is covered by something nearer than its nearest point by more than
//   the depth buffer can tell apart.
// The pixels are kept in square cells, each with one depth for all of it and
// one for the pixels a mask names (as the edges of several occluders meet
// in it): a fraction of the memory and of the time a depth for each pixel
// takes, and as exact where occluders overlap.
// No GL: the view is given as gluLookAt and gluPerspective take it.
class OcclusionGrid {
public:
    // Starts a frame: the eye at eye looking at lookAt with up as gluLookAt
    // takes them, the vertical field of view, the view's size in pixels, the
    // near plane and the depth buffer's bits. Forgets the last frame's
    // occluders.
    void Start(const TQ3Vector3D& eye, const TQ3Vector3D& lookAt, const TQ3Vector3D& up, float fovYRadians, int width,
               int height, float nearDistance, int depthBits);
    // Distance of a point in front of the eye along the view's axis.
    float DepthOf(const TQ3Vector3D& point) const;
    // Whether no pixel of a mesh within radius of centre could show in front
    // of the occluders added so far.
    bool IsHidden(const TQ3Vector3D& centre, float radius) const;
    // A convex closed mesh drawn solid, moved to centre: it covers its
    // outline on screen, no deeper than its deepest front face.
    void AddConvexOccluder(const TQ3Vector3D& centre, const RoidMesh& mesh);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A rectangle of the view in pixels from its bottom left corner, as
    // glScissor takes it.
    struct PixelRect {
        int x, y, width, height;
    };
    // Rectangles of tiles of tilePixels (a multiple of the cells' 4) that
    // together hold every pixel not surely covered by an occluder: bands of
    // whole tile rows, one rectangle per stretch of tiles with an open pixel,
    // the same stretches on neighbouring rows joined. False, with *prects
    // undefined, when they would take more than maxRects.
    bool OpenRects(int tilePixels, size_t maxRects, std::vector<PixelRect>* prects) const;

private:
    struct ScreenPoint {
        double x, y; // pixels from the view's middle, y up
    };
    struct EyePoint {
        double x, y, depth; // right, up and ahead of the eye
    };
    EyePoint ToEye(const TQ3Vector3D& point) const;
    // The pixels of each row whose centres' rays meet a sphere.
    struct SphereRows {
        SphereRows(const OcclusionGrid& grid, const EyePoint& c, double r);
        // False when row y misses the sphere.
        bool Span(int y, int* px0, int* px1) const;
        double m_cx, m_cy, m_focalDepth, m_focal2, m_k, m_a, m_inv2a, m_halfW, m_halfH;
        int m_width;
        int m_x0, m_x1, m_y0, m_y1; // the pixels its bounding box reaches
    };
    // Smallest difference in depth the depth buffer surely resolves at depth.
    double DepthMargin(double depth) const;
    // The steps of AddConvexOccluder. The mesh's corners in eye space and
    // which of them belong to faces turned to the eye; the deepest such
    // corner, or 0 when the mesh is empty or cut by the near plane.
    double FrontFacesOf(const TQ3Vector3D& centre, const RoidMesh& mesh);
    // m_aoutline: the hull on screen of the front corners; false when it
    // has no area.
    bool OutlineFrontCorners();
    // m_aspanLo/Hi for the pixel rows y0 to y1: the stretch of each row that
    // lies inside the outline by the slack.
    void NarrowRowsToOutline(int y0, int y1);
    // The pixels of row y in that stretch; none outside y0 to y1.
    void OutlinePixels(int y, int y0, int y1, int* px0, int* px1) const;
    // Covers the cells of those rows' stretches at depth.
    void CoverOutlineRows(int y0, int y1, float depth);

    double m_aeye[3] = {0, 0, 0};
    double m_aright[3] = {1, 0, 0}, m_aup[3] = {0, 1, 0}, m_aforward[3] = {0, 0, -1};
    double m_focal = 1.0; // pixels per unit at depth 1
    double m_near = 0.1;
    double m_depthStep = 0.0; // the depth buffer's resolution over depth squared
    int m_width = 0, m_height = 0;
    // A cell of 4 x 4 pixels, bit 4 row + column in its masks, bottom row
    // first: no pixel of the cell is covered farther than full, and none of
    // those in partMask farther than partDepth.
    struct Cell {
        float full, partDepth;
        unsigned partMask;
    };
    void Cover(int cellRow, int cell, unsigned mask, float depth);
    // Bits of the cell's pixels outside the view, which count as covered.
    unsigned OutsideBits(int cellRow, int cell) const;
    std::vector<Cell> m_acell; // bottom row first
    // Per row of cells the longest stretch known to be covered whole, with a
    // depth none of its cells exceeds: most of a deep view is soon solid,
    // and neither adding nor testing needs to look at each cell there again.
    struct SolidSpan {
        int lo = 0, hi = -1;
        float depth = FLT_MAX;
    };
    std::vector<SolidSpan> m_asolid;
    int m_cellColumns = 0, m_cellRows = 0;
    // Room for a convex occluder's corners and outline, kept between calls.
    std::vector<EyePoint> m_aeyeVertices;
    std::vector<char> m_afrontVertex;
    std::vector<ScreenPoint> m_ahull, m_aoutline;
    std::vector<double> m_aspanLo, m_aspanHi;
};
