// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"
#include "world/Universe.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

class Overlay;

struct CockpitBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// Where the instruments' frame stands, one unit ahead of the eye, for a
// cockpit size times the smallest.
struct CockpitInstrumentPlace {
    float x = 0.0f, y = 0.0f;
};
CockpitInstrumentPlace CockpitInstrumentAnchor(float size);

// Draws the cockpit's compass arrow in the current transform.
void DrawArrow();

// What the pilot reads over the race: the throttle and elevation gauges and
// the compass toward the active gate, drawn in the world's perspective; the
// clock, the gate count, the distance to the gate, a gate's split against
// the best run with the medal pace, the running gap to the ghost and the
// frame rate as text boxes; and the red edge of a refused step.
//
// The world owns it and ticks it after its own tick: it reads the world's
// state then, and remakes a read-out's text only when what it shows changes.
// Drawing (CockpitRender.cpp) places the read-outs for the view's size; the
// world draws it over the scene.
class Cockpit {
public:
    // How long a gate's split stays up, in race seconds.
    static constexpr double kSplitShowSeconds = 3.0;
    // How long a refused step flashes the view's edge red.
    static constexpr double kRefusalFlashSeconds = 0.5;

    // Reads the fonts, the frame-rate switch and the split colours from the
    // settings, and shows the world's gate count. Needs no GL context.
    explicit Cockpit(const Universe& world);
    ~Cockpit();
    Cockpit(const Cockpit&) = delete;
    Cockpit& operator=(const Cockpit&) = delete;

    // After each tick of the world, dt the tick's seconds.
    void Tick(double dt);

    // The best run's splits in ms, one per gate, for the split's delta;
    // null for a field never raced.
    void SetBestSplits(const int64_t* psplitsMs);
    // The par's splits in ms, one per gate, for the medal pace at each
    // gate's split; null for a field with no par (yet).
    void SetParSplits(const int64_t* psplitsMs);

    // How much of the refused step's flash is left: 1 just after the
    // refusal, 0 when it has ended.
    float GetRefusalFlash() const { return float(m_refusalFlash / kRefusalFlashSeconds); }
    // Whether the race clock shows red for a refused step just now.
    bool IsClockFlashing() const { return m_fClockRed; }
    // Whether the last gate's split shows now.
    bool IsSplitShown() const;

    const Overlay* GetTimerOverlay() const { return m_poverlayTimer.get(); }
    const Overlay* GetWaypointOverlay() const { return m_poverlayWaypt.get(); }
    const Overlay* GetDistanceOverlay() const { return m_poverlayDist.get(); }
    const Overlay* GetSplitOverlay() const { return m_poverlaySplit.get(); }
    const Overlay* GetGhostGapOverlay() const { return m_poverlayGhostGap.get(); }
    // The ship's speed in units a second, to a tenth, over the gate count.
    const Overlay* GetSpeedOverlay() const { return m_poverlaySpeed.get(); }
    // Null while the frame rate is not shown ("_ShowFPS").
    const Overlay* GetFPSOverlay() const { return m_poverlayFPS.get(); }

    // The gauges toward a target: *pelevationBar the elevation bar's signed
    // height (0.04 straight above), *pheadingDegrees the compass arrow's turn,
    // 0 ahead, 180 behind, positive to the left and negative to the right.
    static void CockpitBearing(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                               const TQ3Vector3D& target, float* pelevationBar, float* pheadingDegrees);
    // The pixels the instruments cover in a view of that size (origin
    // top-left, y downward), for placing read-outs around them, at size
    // times their smallest size.
    static CockpitBox CockpitInstrumentBox(int width, int height, float size = 1.0f);
    // How much larger than the smallest a "CockpitSize" step draws the cockpit.
    static float CockpitSizeOfStep(int step);
    // The size the instruments are drawn at in a view: the one asked for, or
    // less where a narrow view has no room for it.
    static float FittedInstrumentSize(int width, int height, float size);
    // This cockpit's size ("CockpitSize" when it was made).
    float GetSize() const { return m_size; }
    // The view's bottom share the cockpit takes, which the gate's marker
    // keeps above: the smallest cockpit's, or a larger one's instruments.
    float GetBottomShare(int width, int height) const;

    // --- Drawing (CockpitRender.cpp) ---
    // The frame-rate read-out, if it is shown; drawn even with the cockpit
    // hidden.
    void RenderFrameRate(int width, int height);
    // The instruments and the read-outs.
    void Render(int width, int height);
    // The red edge while a refused step's flash lasts; over everything else.
    void RenderRefusalFlash(int width, int height) const;

private:
    static constexpr float kGaugeHeight = 0.04f; // full throttle and full elevation

    void ShowGateCount();
    // The split at the gate just touched: its time, the delta to the best
    // run's split in the split colours, and the medal pace.
    void ShowSplit(int iGate);
    // The next medal's name and the gap to its pace at a gate's split.
    std::string MedalPaceText(int iGate, int64_t splitMs) const;
    void ShowGhostGap(double seconds);
    // The pixels this cockpit's instruments cover in the view, at the size
    // they are drawn at there.
    CockpitBox FittedInstrumentBox(int width, int height) const;
    // The dim panel under the instruments.
    void RenderInstrumentPanel(int width, int height) const;
    // The gauges and the compass in the world's perspective.
    void RenderInstruments(int width, int height) const;
    void RenderThrottleGauge() const;
    void RenderElevationGauge(float elevationBar) const;
    void RenderCompass(float headingDegrees) const;
    // The clock, the gate count, the distance, the speed, the split and the
    // ghost's gap, placed for the view.
    void RenderReadouts(int width, int height);
    // The count and the distance beside the clock (its box given), clear of
    // the instruments; *pcountX and *pcountY get the count's place.
    void RenderGateReadouts(int width, int height, int clockX, int clockY, int clockHeight,
                            const CockpitBox& instruments, int* pcountX, int* pcountY);
    // The last gate's split and, after it, the ghost's gap; readoutsTop is
    // the top of the instruments and the read-outs over them.
    void RenderSplit(int width, int height, int clockX, int clockY, int clockHeight, const CockpitBox& instruments,
                     int readoutsTop);
    // Beside the split.
    void RenderGhostGap(int width, int height, int x, int y);

    const Universe& m_world;
    float m_size = 1.0f; // times the smallest cockpit
    std::unique_ptr<Overlay> m_poverlayFPS;
    std::unique_ptr<Overlay> m_poverlayTimer;
    std::unique_ptr<Overlay> m_poverlayWaypt;
    std::unique_ptr<Overlay> m_poverlayDist;
    std::unique_ptr<Overlay> m_poverlaySplit;
    std::unique_ptr<Overlay> m_poverlayGhostGap;
    std::unique_ptr<Overlay> m_poverlaySpeed;
    int m_speedShown = -1; // tenths; -1 while empty

    // What the read-outs show, so that their text is remade only on a change.
    int m_secondsShown = 0;
    int m_iWaypointShown = -1;
    int m_distShown = -1; // -1 while empty
    int m_cGatesShown = 0;
    double m_timeSplitShown = -1.0; // the race clock at the split's gate, -1 before the first
    bool m_fGhostGap = false;
    int m_ghostGapShown = INT_MIN; // hundredths

    int64_t m_asplitBestMs[Universe::kWaypointCount] = {};
    bool m_fHasBestSplits = false;
    int64_t m_asplitParMs[Universe::kWaypointCount] = {};
    bool m_fHasParSplits = false;
    int m_splitPalette = 0; // "SplitColours"

    double m_refusalFlash = 0.0; // seconds of the red edge left
    bool m_fClockRed = false;
};
