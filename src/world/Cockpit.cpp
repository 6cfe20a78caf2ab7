// SPDX-License-Identifier: MIT
// The cockpit's read-outs kept up with the world, and the geometry of its
// instruments; no GL here (CockpitRender.cpp draws).
#include "world/Cockpit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/Overlay.h"
#include "math/Constants.h"
#include "math/util.h"
#include "sys/Localization.h"
#include "race/Medals.h"
#include "race/RaceTime.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/GateMarker.h"
#include "world/Waypoint.h"

namespace {

std::unique_ptr<Overlay> NewClearOverlay(int fontSize, const char* fontName)
{
    auto poverlay = std::make_unique<Overlay>(0, 0, fontSize, fontName);
    poverlay->SetBgColor(0.0f, 0.0f, 0.0f, 0.0f);
    poverlay->SetBorderColor(0.0f, 0.0f, 0.0f, 0.0f);
    return poverlay;
}

void CopySplits(const int64_t* psplitsMs, int64_t* pcopy, bool* pfHas)
{
    *pfHas = psplitsMs != nullptr;
    for (int i = 0; i < Universe::kWaypointCount; ++i)
        pcopy[i] = psplitsMs ? psplitsMs[i] : 0;
}

} // namespace

Cockpit::Cockpit(const Universe& world)
    : m_world(world),
      m_size(CockpitSizeOfStep(GameSettings::GetIntParam(SettingKey::kCockpitSize)))
{
    // The read-outs grow with the instruments.
    auto sized = [this](int fontSize) { return std::min(128, int(std::lround(float(fontSize) * m_size))); };
    char fontName[256];
    if (GameSettings::GetFloatParam(SettingKey::kShowFPS) != 0.0f) {
        GameSettings::GetStringParam(SettingKey::kFPSFontName, fontName, sizeof fontName);
        m_poverlayFPS =
            std::make_unique<Overlay>(30, 30, GameSettings::GetIntParam(SettingKey::kFPSFontSize), fontName);
    }

    GameSettings::GetStringParam(SettingKey::kCockpitTimerFontName, fontName, sizeof fontName);
    m_poverlayTimer =
        std::make_unique<Overlay>(0, 0, sized(GameSettings::GetIntParam(SettingKey::kCockpitTimerFontSize)), fontName);
    m_poverlayTimer->SetBgColor(0.3f, 0.3f, 0.3f, 0.2f);
    const int wayptFontSize = sized(GameSettings::GetIntParam(SettingKey::kCockpitWayptFontSize));
    m_poverlayWaypt = NewClearOverlay(wayptFontSize, fontName);
    m_poverlayDist = NewClearOverlay(wayptFontSize, fontName);
    // The split and the ghost's gap are read at a glance mid-race: larger.
    const int splitFontSize = std::max(wayptFontSize, sized(16));
    m_poverlaySplit = NewClearOverlay(splitFontSize, fontName);
    m_poverlayGhostGap = NewClearOverlay(splitFontSize, fontName);
    m_poverlaySpeed = NewClearOverlay(wayptFontSize, fontName);
    m_poverlaySpeed->SetTextColor(0.8f, 0.8f, 1.0f, 1.0f);
    m_splitPalette = GameSettings::GetIntParam(SettingKey::kSplitColours);
    ShowGateCount();
}

Cockpit::~Cockpit() = default;

void Cockpit::SetBestSplits(const int64_t* psplitsMs) { CopySplits(psplitsMs, m_asplitBestMs, &m_fHasBestSplits); }

void Cockpit::SetParSplits(const int64_t* psplitsMs) { CopySplits(psplitsMs, m_asplitParMs, &m_fHasParSplits); }

void Cockpit::Tick(double dt)
{
    // A refused step shows as a red edge and a red clock, sound on or off;
    // the flash runs out behind the pause menu too.
    m_refusalFlash = std::max(0.0, m_refusalFlash - dt);
    if (m_world.WasStepRefused())
        m_refusalFlash = kRefusalFlashSeconds;
    const bool fRed = m_refusalFlash > 0.0;
    if (fRed != m_fClockRed) {
        m_fClockRed = fRed;
        if (fRed)
            m_poverlayTimer->SetTextColor(1.0f, 0.25f, 0.2f, 1.0f);
        else
            m_poverlayTimer->SetTextColor(0.8f, 0.8f, 1.0f, 1.0f);
    }

    ShowGateCount();
    const int cGates = m_world.CountGatesTouched();
    if (cGates != m_cGatesShown) {
        m_cGatesShown = cGates;
        ShowSplit(cGates - 1);
    }

    // The clock stays empty through the first second.
    const int seconds = (int)m_world.GetTimeElapsed();
    if (seconds != m_secondsShown) {
        m_secondsShown = seconds;
        m_poverlayTimer->SetStringTimer(seconds);
    }

    const Camera& ship = *m_world.GetCamera();
    const double distance = std::sqrt((double)DistSquared(m_world.GetWaypoint()->m_pos, ship.m_pos));
    const int distShown = distance < (double)INT_MAX ? (int)distance : INT_MAX;
    if (distShown != m_distShown) {
        m_poverlayDist->SetString(distShown);
        m_distShown = distShown;
    }

    const float speed = std::isfinite(ship.m_speed) ? std::clamp(ship.m_speed, 0.0f, 9999.0f) : 0.0f;
    const int speedShown = int(std::lround(speed * 10.0f));
    if (speedShown != m_speedShown) {
        m_speedShown = speedShown;
        char text[64];
        // A unit of the field is the distance between two asteroid sites.
        std::snprintf(text, sizeof text, "%d.%d", speedShown / 10, speedShown % 10);
        const std::string shown = WithLocalDecimalSeparator(text) + " " + LocalizedString(N_("u/s"));
        m_poverlaySpeed->SetString(shown.c_str());
    }

    double gap;
    m_fGhostGap = m_world.GetGhostGap(&gap);
    if (m_fGhostGap)
        ShowGhostGap(gap);
}

bool Cockpit::IsSplitShown() const
{
    return m_timeSplitShown >= 0.0 && m_world.GetTimeElapsed() - m_timeSplitShown < kSplitShowSeconds;
}

void Cockpit::ShowGateCount()
{
    const int iWaypoint = m_world.GetWaypointIndex();
    if (iWaypoint == m_iWaypointShown)
        return;
    m_iWaypointShown = iWaypoint;
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", iWaypoint + 1, Universe::kWaypointCount);
    m_poverlayWaypt->SetString(text);
}

void Cockpit::ShowSplit(int iGate)
{
    if (iGate < 0 || iGate >= Universe::kWaypointCount)
        return;
    // The clock before the touching tick's step, like the finish time.
    m_timeSplitShown = m_world.GetGateTime(iGate);
    const int64_t ms = RaceMilliseconds(m_timeSplitShown);
    // Labelled, so it reads as this gate's time and not the race clock, and
    // each delta says what it is measured against: the best run at this
    // gate, the medal chased; the ghost's gap beside it is live.
    char sz[128];
    std::snprintf(sz, sizeof sz, LocalizedString("Gate %d"), iGate + 1);
    // Times with the reader's decimal separator, as the screens show them.
    std::string text = std::string(sz) + "  " + WithLocalDecimalSeparator(FormatRaceTime(ms));
    float rgba[4] = {0.9f, 0.9f, 0.9f, 1.0f};
    if (m_fHasBestSplits) {
        const int64_t best = m_asplitBestMs[iGate];
        // TRANSLATORS: %s is how far ahead (-) or behind (+) the best run at this gate.
        std::snprintf(sz, sizeof sz, LocalizedString("best %s"),
                      WithLocalDecimalSeparator(FormatRaceDelta(ms, best)).c_str());
        text += std::string("  ") + sz;
        SplitDeltaColour(ms, best, m_splitPalette, rgba);
    }
    text += MedalPaceText(iGate, ms);
    m_poverlaySplit->SetTextColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    m_poverlaySplit->SetString(text.c_str());
}

std::string Cockpit::MedalPaceText(int iGate, int64_t splitMs) const
{
    if (!m_fHasParSplits || m_asplitParMs[iGate] <= 0)
        return "";
    const Medal medal = MedalToChase(splitMs, m_asplitParMs[iGate]);
    return std::string("  ") + LocalizedString(MedalName(medal)) + " " +
           WithLocalDecimalSeparator(FormatRaceDelta(splitMs, MedalTimeMs(medal, m_asplitParMs[iGate])));
}

void Cockpit::ShowGhostGap(double seconds)
{
    // The text is remade only when the hundredths it shows change.
    const int shown = (int)std::lround(seconds * 100.0);
    if (shown == m_ghostGapShown)
        return;
    m_ghostGapShown = shown;
    const int64_t gapMs = (int64_t)shown * 10;
    if (gapMs < 0)
        m_poverlayGhostGap->SetTextColor(0.3f, 1.0f, 0.3f, 1.0f); // ahead
    else if (gapMs > 0)
        m_poverlayGhostGap->SetTextColor(1.0f, 0.3f, 0.3f, 1.0f); // behind
    else
        m_poverlayGhostGap->SetTextColor(0.9f, 0.9f, 0.9f, 1.0f);
    char sz[128];
    // TRANSLATORS: %s is how far ahead (-) or behind (+) the ghost, now.
    std::snprintf(sz, sizeof sz, LocalizedString("ghost %s"),
                  WithLocalDecimalSeparator(FormatRaceDelta(gapMs, 0)).c_str());
    m_poverlayGhostGap->SetString(sz);
}

void Cockpit::CockpitBearing(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                             const TQ3Vector3D& target, float* pelevationBar, float* pheadingDegrees)
{
    TQ3Vector3D toTarget;
    Vector3D_Subtract(&target, &shipPos, &toTarget);
    Vector3D_Normalize(&toTarget, &toTarget);
    const float elevation = Vector3D_Dot(&toTarget, &up);
    TQ3Vector3D vertical;
    Vector3D_Scale(&up, elevation, &vertical);
    TQ3Vector3D level;
    Vector3D_Subtract(&toTarget, &vertical, &level);
    float levelLength;
    Vector3D_Normalize(&level, &level, &levelLength);
    // Straight above or below there is no level direction; rounding leaves a
    // speck of one, whose side would be noise.
    if (levelLength == 0.0f)
        level = {0.0f, 0.0f, 0.0f};
    const float bar = kGaugeHeight * FltClamp(elevation, -1.0f, 1.0f);

    // Rounding can push the cosine of a target dead ahead just past 1.
    const float cosine = FltClamp(Vector3D_Dot(&facing, &level), -1.0f, 1.0f);
    float heading = (float)(std::acos((double)cosine) * 180.0 / kPiFloat);
    TQ3Vector3D side;
    Vector3D_Cross(&facing, &level, &side);
    if (bar != 0.0f) {
        // side . vertical carries the sign of the elevation, which the second
        // flip takes out again: left of the ship stays positive.
        if (Vector3D_Dot(&side, &vertical) < 0.0f)
            heading = -heading;
        if (bar < 0.0f)
            heading = -heading;
    } else if (Vector3D_Dot(&side, &up) < 0.0f) {
        // A target exactly level with the ship: the side comes from the up
        // vector itself, so one on the right still points right.
        heading = -heading;
    }
    *pelevationBar = bar;
    *pheadingDegrees = heading;
}

CockpitInstrumentPlace CockpitInstrumentAnchor(float size)
{
    // A larger cockpit grows up and to the left from the smallest one's
    // lower right corner, so it stays inside the view's bottom and clear of
    // its centre.
    return {-0.1f - 0.1f * (size - 1.0f), -0.35f + 0.056f * (size - 1.0f)};
}

CockpitBox Cockpit::CockpitInstrumentBox(int width, int height, float size)
{
    // The instruments stand in the world's perspective one unit ahead of the
    // eye: from the throttle gauge's left edge to the elevation gauge's zero
    // mark, from the bar's full height down to the compass's near edge.
    const float tanHalf = float(std::tan(kFieldOfViewDegrees * kPi / 360.0));
    const float aspect = float(width) / float(height);
    auto toX = [&](float x, float depth) { return (1.0f + x / depth / (tanHalf * aspect)) * width / 2.0f; };
    auto toY = [&](float y, float depth) { return (1.0f - y / depth / tanHalf) * height / 2.0f; };
    const CockpitInstrumentPlace at = CockpitInstrumentAnchor(size);
    const float near = 1.0f - 0.07f * size; // the compass's edge nearest the eye
    CockpitBox box;
    box.x0 = std::min(toX(at.x - 0.095f * size, 1.0f), toX(at.x - 0.07f * size, near));
    box.x1 = std::max(toX(at.x + 0.1f * size, 1.0f), toX(at.x + 0.07f * size, near));
    box.y0 = toY(at.y + 0.056f * size, 1.0f);
    box.y1 = std::max(toY(at.y - 0.056f * size, 1.0f), toY(at.y, near));
    return box;
}

CockpitBox Cockpit::FittedInstrumentBox(int width, int height) const
{
    return CockpitInstrumentBox(width, height, FittedInstrumentSize(width, height, m_size));
}

float Cockpit::GetBottomShare(int width, int height) const
{
    if (m_size == 1.0f || height <= 0)
        return kMarkerBottomShare;
    // The instruments' top with the dim panel's margin above it.
    const CockpitBox box = FittedInstrumentBox(width, height);
    const float top = box.y0 - 8.0f * OverlayViewScale(width, height);
    return std::max(kMarkerBottomShare, std::min(0.5f, 1.0f - top / float(height)));
}

float Cockpit::CockpitSizeOfStep(int step)
{
    static const float kaSizes[] = {1.0f, 1.5f, 2.0f};
    return kaSizes[std::clamp(step, 0, 2)];
}

float Cockpit::FittedInstrumentSize(int width, int height, float size)
{
    // A view narrower than 4:3 may have no room on the left for the larger
    // steps: the largest size whose instruments stay inside it.
    const float margin = 4.0f * OverlayViewScale(width, height);
    while (size > 1.0f && CockpitInstrumentBox(width, height, size).x0 < margin)
        size = std::max(1.0f, size - 0.05f);
    return size;
}
