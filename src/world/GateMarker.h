// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

#include <memory>

class Overlay;

// The view's bottom share that the cockpit's instruments and read-outs
// take at their smallest: the guides keep above it.
inline constexpr float kMarkerBottomShare = 0.16f;

// Where the active gate's marker stands in a view: around the gate when its
// centre projects inside the view (rocks in front or not), else an arrow at
// the view's edge (above the cockpit along the bottom) pointing the shortest
// way to turn. View pixels, origin at
// the top-left corner, y downward, as the overlays use them.
struct GateMarkerPlace {
    bool fOnScreen = false;
    float x = 0.0f; // the gate's centre, or the edge arrow's tip
    float y = 0.0f;
    float angle = 0.0f;                     // the edge arrow's direction, radians: 0 right, pi/2 down
    float radius = 0.0f;                    // half the bracket's size around the gate
    float bottomShare = kMarkerBottomShare; // the cockpit's, which the marker keeps above
};

// The marker for a gate at `gate` seen by a ship at shipPos facing `facing`
// with `up`, in the world's perspective for a view of width x height, kept
// above the view's bottomShare (a larger cockpit's).
void GateMarkerPlacement(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                         const TQ3Vector3D& gate, int width, int height, GateMarkerPlace* pplace,
                         float bottomShare = kMarkerBottomShare);

// Where a world point projects in that view (pixels, as above) and how far
// ahead of the ship it lies; false when it is not ahead of the near plane.
bool ProjectIntoView(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                     const TQ3Vector3D& point, int width, int height, float* px, float* py, float* pahead);
// The pixels a length at that distance ahead spans in a view that high.
float ViewPixelsAcross(float length, float ahead, int height);

// Flat shapes in view pixels, between FlatDrawing's begin and end: the
// marker's four-cornered bracket of half-size r, and its edge arrow with the
// tip at (x, y) pointing along angle.
void DrawViewBracket(float x, float y, float r, float scale, const float color[4]);
void DrawViewArrow(float x, float y, float angle, float length, float halfWidth, const float color[4]);

// An arrow at the view's edge toward a point out of view, drawn over the
// scene; nothing while the point is in view. Sizes in view pixels at scale 1:
// how much further in than the gate's arrow it stands, its length and half
// its width.
struct EdgeCueSize {
    float inset, length, halfWidth;
};
void DrawEdgeCue(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up, const TQ3Vector3D& point,
                 int width, int height, const EdgeCueSize& size, const float color[4]);

// The compass's vertical cue: +1 when the gate lies more than
// kVerticalCueDegrees above the ship's level plane, -1 that far below, else 0.
inline constexpr float kVerticalCueDegrees = 30.0f;
int GateVerticalCue(const TQ3Vector3D& shipPos, const TQ3Vector3D& up, const TQ3Vector3D& gate);

// Draws the cue as a chevron above or below the compass, in the cockpit's
// instrument plane (nothing for 0).
void DrawVerticalCue(int cue);

// The marker with its distance, drawn over the scene with the overlays.
class GateMarker {
public:
    GateMarker(int fontSize, const char* fontName);
    ~GateMarker();
    GateMarker(const GateMarker&) = delete;
    GateMarker& operator=(const GateMarker&) = delete;

    // Whole units, rebuilt only when the number changes.
    void SetDistance(double distance);
    void Render(const GateMarkerPlace& place, int width, int height);
    const Overlay* GetDistanceOverlay() const { return m_poverlayDist.get(); }

private:
    std::unique_ptr<Overlay> m_poverlayDist;
    int m_distShown = -1;
};
