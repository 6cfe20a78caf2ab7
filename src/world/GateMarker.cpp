// SPDX-License-Identifier: MIT
// The gate marker's geometry, worked out without GL so it can be tested as
// plain numbers; GateMarkerRender.cpp draws it.
#include "world/GateMarker.h"

#include <algorithm>
#include <cmath>

#include "text/Overlay.h"
#include "math/Constants.h"

namespace {

// The gate's spikes reach this far from its centre.
const float kGateReach = 0.5f;
// The edge arrow keeps this far inside the view, in pixels at scale 1.
const float kEdgeInset = 28.0f;
const float kMinBracket = 14.0f;

} // namespace

void GateMarkerPlacement(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                         const TQ3Vector3D& gate, int width, int height, GateMarkerPlace* pplace, float bottomShare)
{
    *pplace = GateMarkerPlace();
    pplace->bottomShare = bottomShare;
    if (width <= 0 || height <= 0)
        return;
    TQ3Vector3D toGate, right;
    Vector3D_Subtract(&gate, &shipPos, &toGate);
    Vector3D_Cross(&facing, &up, &right);
    const float side = Vector3D_Dot(&toGate, &right);
    const float rise = Vector3D_Dot(&toGate, &up);

    const float w = float(width), h = float(height);
    const float tanHalf = float(std::tan(kFieldOfViewDegrees * kPi / 360.0));
    const float aspect = w / h;
    float x, y, ahead;
    // A gate low in the view, behind the cockpit's read-outs, gets the edge
    // arrow pointing down instead, so the marker never covers them.
    const float cockpitTop = (1.0f - bottomShare) * h;
    if (ProjectIntoView(shipPos, facing, up, gate, width, height, &x, &y, &ahead) && x >= 0.0f && x <= w && y >= 0.0f &&
        y <= cockpitTop) {
        const float scale = OverlayViewScale(width, height);
        pplace->fOnScreen = true;
        pplace->x = x;
        pplace->y = y;
        const float reach = ViewPixelsAcross(kGateReach, ahead, height);
        const float radius = std::min(std::max(1.25f * reach, kMinBracket * scale), h / 4.0f);
        pplace->radius = std::max(std::min(radius, cockpitTop - y), std::min(radius, kMinBracket * scale));
        return;
    }
    // Off the view or behind: the way to turn is the gate's offset across
    // the view, whatever its depth. Dead behind, any way is as short; up.
    float dx = side / (tanHalf * aspect);
    float dy = 0.0f - rise / tanHalf; // never -0, whose angle would read -pi for a gate level on the left
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) {
        dx = 0.0f;
        dy = -1.0f;
    }
    // dx, dy are in half-view units: back to pixels before taking the angle.
    const float px = dx * w / 2.0f, py = dy * h / 2.0f;
    pplace->angle = std::atan2(py, px);
    const float inset = kEdgeInset * OverlayViewScale(width, height);
    const float halfW = std::max(w / 2.0f - inset, 1.0f);
    const float above = std::max(h / 2.0f - inset, 1.0f);
    const float down = std::max(h / 2.0f - std::max(inset, bottomShare * h), 1.0f);
    const float halfH = py > 0.0f ? down : above;
    const float reach = std::min(std::fabs(px) > 0.0f ? halfW / std::fabs(px) : 1e30f,
                                 std::fabs(py) > 0.0f ? halfH / std::fabs(py) : 1e30f);
    pplace->x = w / 2.0f + px * reach;
    pplace->y = h / 2.0f + py * reach;
}

bool ProjectIntoView(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                     const TQ3Vector3D& point, int width, int height, float* px, float* py, float* pahead)
{
    TQ3Vector3D toPoint, right;
    Vector3D_Subtract(&point, &shipPos, &toPoint);
    Vector3D_Cross(&facing, &up, &right);
    const float ahead = Vector3D_Dot(&toPoint, &facing);
    *pahead = ahead;
    if (!(ahead > kNearClipDistance) || width <= 0 || height <= 0)
        return false;
    const float w = float(width), h = float(height);
    const float tanHalf = float(std::tan(kFieldOfViewDegrees * kPi / 360.0));
    const float ndcX = Vector3D_Dot(&toPoint, &right) / ahead / (tanHalf * w / h);
    const float ndcY = Vector3D_Dot(&toPoint, &up) / ahead / tanHalf;
    *px = (1.0f + ndcX) * w / 2.0f;
    *py = (1.0f - ndcY) * h / 2.0f;
    return true;
}

float ViewPixelsAcross(float length, float ahead, int height)
{
    const float tanHalf = float(std::tan(kFieldOfViewDegrees * kPi / 360.0));
    return ahead > 0.0f ? length / ahead / tanHalf * float(height) / 2.0f : 0.0f;
}

int GateVerticalCue(const TQ3Vector3D& shipPos, const TQ3Vector3D& up, const TQ3Vector3D& gate)
{
    TQ3Vector3D toGate;
    Vector3D_Subtract(&gate, &shipPos, &toGate);
    const float length = std::sqrt(Vector3D_GetLengthSquared(&toGate));
    if (!(length > 0.0f))
        return 0;
    const float sine = Vector3D_Dot(&toGate, &up) / length;
    const float threshold = float(std::sin(kVerticalCueDegrees * kPi / 180.0));
    return sine > threshold ? 1 : sine < -threshold ? -1 : 0;
}

GateMarker::GateMarker(int fontSize, const char* fontName)
    : m_poverlayDist(std::make_unique<Overlay>(0, 0, fontSize, fontName))
{
    m_poverlayDist->SetBgColor(0.0f, 0.0f, 0.0f, 0.45f);
    m_poverlayDist->SetBorderColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_poverlayDist->SetTextColor(1.0f, 0.85f, 0.35f, 1.0f);
}

GateMarker::~GateMarker() = default;

void GateMarker::SetDistance(double distance)
{
    const int shown = distance < 1e9 ? int(distance) : 999999999;
    if (shown == m_distShown)
        return;
    m_distShown = shown;
    m_poverlayDist->SetString(shown);
}
