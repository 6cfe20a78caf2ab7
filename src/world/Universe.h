// SPDX-License-Identifier: MIT
#pragma once

#include "math/FieldRandom.h"
#include "math/qmath.h"

#include <cstdint>
#include <string>

class Camera;
class Roid;
class Waypoint;
class Overlay;
class GameSound;
class Frustum;
class GhostPath;
class GateMarker;
class DangerWarning;
struct GateMarkerPlace;

struct CockpitBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

// Draws the cockpit's compass arrow in the current transform.
void DrawArrow();
// Draws the best run's ghost marker at pos, turned about the vertical,
// translucent and writing no depth; fade 0 hides it, 1 shows it whole.
void DrawGhost(const TQ3Vector3D& pos, float degrees, float fade = 1.0f);
// How much of the ghost shows at that distance from the ship.
float GhostFade(float distanceFromShip);

// The race world: the ship, the layered asteroid field, the gate and its
// course, the race clock, the fog distances and the cockpit read-outs.
//
// The field fills the octant x, y, z >= 0. It is built from one 16^3 block per
// density layer; a site (x, y, z) belongs to layer CoordToDensity(min(x, y, z))
// and shows that layer's block slot (x mod 16, y mod 16, z mod 16). One Roid
// stands for every periodic copy of its slot and is moved to the site in use.
class Universe {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kLayerCount = 8;
    static constexpr int kWaypointCount = 8;

    // The field, the asteroids' sizes and the course are drawn from a
    // generator of the world's own seeded with the field's seed, so the same
    // seed and settings build the same field. Needs no GL context: the
    // starfield, the asteroids' texture and lists and the read-outs'
    // textures are made by the first Render.
    explicit Universe(uint32_t seed = 0);
    ~Universe();
    Universe(const Universe&) = delete;
    Universe& operator=(const Universe&) = delete;

    // Layer of a site whose smallest coordinate is c (c >= 0): min(c / 16, 7).
    static int CoordToDensity(int c);

    Camera* GetCamera() const { return m_pcamera; }
    // The generator the field and course are drawn from.
    FieldRandom& GetFieldRandom() { return m_random; }

    // --- Simulation (Universe.cpp) ---
    void Tick(double dt);
    void PlayerWantsToGo(float vpct);
    // Mouse offset from the view centre, scaled by the sensitivity.
    void PlayerWantsToTurn(float dx, float dy);
    // Would a sphere of the given radius moving straight from `from` to `to`
    // touch an asteroid? *phitPoint may be written even when the answer is no.
    // Not const: each asteroid tested is moved to the site it stands for.
    bool WillPathCollide(const TQ3Vector3D& from, const TQ3Vector3D& to, float radius, TQ3Vector3D* phitPoint,
                         float* phitFraction);
    void Pause() { m_fPaused = true; }
    void Unpause() { m_fPaused = false; }
    double GetTimeElapsed() const { return m_timeElapsed; }

    // --- Course (Universe.cpp) ---
    void RandomizeWaypoints();
    void ActivateWaypoint(int n);

    // --- Field access, no GL ---
    // The asteroid standing at a site, or null (always null off the field).
    Roid* RoidAtSite(int x, int y, int z) const;
    Roid* GetFieldSlot(int x, int y, int z, int layer) const;
    // Takes ownership of proid (may be null), deleting what the slot held;
    // the asteroid is moved to the slot's own coordinates.
    void SetFieldSlot(int x, int y, int z, int layer, Roid* proid);
    // Refills every layer; the fill probability runs linearly from the edge
    // density (layer 0) to the centre density (layer 7).
    void FillField(float densityEdge, float densityCenter);
    void ClearField();
    int CountRoids() const { return m_cRoids; }

    // --- Read-outs of the world's state ---
    int GetWaypointIndex() const { return m_iWaypoint; }
    const TQ3Vector3D& GetWaypointPos(int i) const { return m_aptWaypoint[i]; }
    Waypoint* GetWaypoint() const { return m_pwaypoint; }
    GameSound* GetWhamSound() const { return m_psndWham; }
    float GetFPS() const { return m_fps; }
    bool IsPaused() const { return m_fPaused; }
    bool IsCockpitVisible() const { return !m_fHideCockpit; }
    bool IsMouseInverted() const { return m_fMouseInvert; }
    // How long a refused step flashes the view's edge red, and how much of
    // that flash is left (1 just after the refusal, 0 when it has ended).
    static constexpr double kRefusalFlashSeconds = 0.5;
    float GetRefusalFlash() const { return float(m_refusalFlash / kRefusalFlashSeconds); }
    bool HasShipLight() const { return m_fShipLight; }
    float GetCollideMargin() const { return m_collideMargin; }
    float GetFogStart() const { return m_fogStart; }
    float GetFogEndLow() const { return m_fogEndLow; }
    float GetFogEndHigh() const { return m_fogEndHigh; }
    // The sky's GL texture; 0 until the first frame has loaded it.
    unsigned int GetStarfieldTexture() const { return m_textureCube; }
    const Overlay* GetTimerOverlay() const { return m_poverlayTimer; }
    const Overlay* GetWaypointOverlay() const { return m_poverlayWaypt; }
    const Overlay* GetDistanceOverlay() const { return m_poverlayDist; }
    const Overlay* GetFPSOverlay() const { return m_poverlayFPS; }

    // --- Drawing (UniverseRender.cpp) ---
    // Makes the GL resources the world's drawing needs on the first call.
    void Render(int width, int height);
    // Draws the starfield box where nothing solid has been drawn yet; it
    // leaves the fog and blending off.
    void RenderEnvironmentBox();
    // The frame around the asteroids, in two halves, so that a benchmark can
    // draw the asteroids its own way between them. The first sets the
    // projection, the camera, the light and the fog and returns the fog's
    // end; the second draws the gate in its clearer fog, the sky behind
    // everything solid, then the ghost, and ends the fog.
    float RenderSceneStart(float aspect);
    void RenderSceneEnd(const Frustum& frustum, float fogEnd);
    void InitCubeTexture();
    // Fog end and culling depth for a viewer at the given point.
    float PointToFrustumDepth(const TQ3Vector3D& pt) const;

    // --- Cockpit (UniverseCockpit.cpp) ---
    void RenderCockpit(int width, int height);
    void RenderRefusalFlash(int width, int height) const;
    void SetCockpitVisible(bool fVisible) { m_fHideCockpit = !fVisible; }

private:
    // One piece of a foreseen step; travelled is the distance from the step's
    // start to the piece's start. Lowers *pbest (squared distance from the
    // step's start) and sets *phitPoint for a nearer contact.
    bool SegmentCollides(const TQ3Vector3D& pieceFrom, const TQ3Vector3D& pieceTo, const TQ3Vector3D& to, float radius,
                         double travelled, TQ3Vector3D* phitPoint, float* pbest);
    // Frees what the drawing made (UniverseRender.cpp); needs the context
    // only if the world was ever drawn.
    void ReleaseGLResources();
    // The sky box under the view's rotation alone, and that rotation loaded
    // as the model-view matrix.
    void RenderSky();
    void LoadViewRotation() const;

    FieldRandom m_random; // first, so it is seeded before anything draws
    Camera* m_pcamera;
    bool m_fMouseInvert;
    float m_collideMargin;
    Roid* m_aproid[kBlockSize][kBlockSize][kBlockSize][kLayerCount];
    Waypoint* m_pwaypoint;
    int m_iWaypoint;
    unsigned int m_textureCube;
    Overlay* m_poverlayFPS;
    Overlay* m_poverlayTimer;
    Overlay* m_poverlayWaypt;
    Overlay* m_poverlayDist;
    double m_timeElapsed;
    float m_fps;
    bool m_fPaused;
    bool m_fHideCockpit;
    float m_fogStart;
    float m_fogEndLow;
    float m_fogEndHigh;
    TQ3Vector3D m_aptWaypoint[kWaypointCount];
    GameSound* m_psndWham;
    GameSound* m_psndAttention;

    int m_cRoids;    // asteroids in the grid
    int m_distShown; // the number the distance read-out shows; -1 while empty

    double m_refusalFlash = 0.0; // seconds of the red edge left
    bool m_fShipLight = false;   // a second light at the eye ("ShipLight")

    // ---- Drawing section: private helpers of the scene and cockpit drawing ----
public:
    // --- The lattice walk of the view (UniverseView.cpp), no GL ---
    // Called for each filled site on the walk, with the site's coordinates.
    typedef void (*SiteVisitor)(Roid* proid, const TQ3Vector3D& site, void* pcontext);
    // Walks the sites that can lie inside the frustum: its bounding box without
    // negative coordinates, each x row cut to the range the frustum's planes
    // allow (never dropping a site that Frustum::IsPointInside accepts). Calls
    // visit for every filled site met; returns the number of sites looked at.
    int VisitSitesInView(const Frustum& frustum, SiteVisitor visit, void* pcontext) const;
    // What the last Render did: sites looked at and asteroids drawn.
    int GetSitesVisitedLastFrame() const { return m_cSitesVisited; }
    int GetRoidsDrawnLastFrame() const { return m_cRoidsDrawn; }

    // The gauges toward a target: *pelevationBar the elevation bar's signed
    // height (0.04 straight above), *pheadingDegrees the compass arrow's turn,
    // 0 ahead, 180 behind, positive to the left and negative to the right.
    static void CockpitBearing(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up,
                               const TQ3Vector3D& target, float* pelevationBar, float* pheadingDegrees);

    // Draws the asteroids whose centres the frustum holds, leaving out those
    // that nearer ones surely hide (UniverseRoids.cpp); between
    // Roid::RenderStart and RenderEnd. Returns the sites looked at.
    int DrawRoidsInView(const Frustum& frustum, int width, int height, int depthBits);
    // Whether hidden asteroids are left out (on by default); off, every
    // asteroid in view is drawn, for comparing frames.
    void SetHiddenRoidsSkipped(bool fSkip) { m_fSkipHiddenRoids = fSkip; }
    // Asteroids in view that the last Render left out as hidden.
    int GetRoidsHiddenLastFrame() const { return m_cRoidsHidden; }

private:
    int m_cSitesVisited = 0;
    int m_cRoidsDrawn = 0;
    int m_cRoidsHidden = 0;
    bool m_fSkipHiddenRoids = true;

    // ---- Time attack (UniverseRace.cpp): splits against a best run, its ghost ----
public:
    // How long a gate's split stays in the cockpit, in race seconds.
    static constexpr double kSplitShowSeconds = 3.0;

    // The race clock when gate i (0 to 7) was touched; negative until then.
    double GetGateTime(int iGate) const;
    int CountGatesTouched() const { return m_cGatesTouched; }
    bool IsRaceFinished() const { return m_cGatesTouched == kWaypointCount; }
    // The best run's splits in ms, one per gate, for the cockpit's deltas;
    // null for a field never raced.
    void SetBestSplits(const int64_t* psplitsMs);
    // Takes the best run's path for its ghost (null: no ghost).
    void SetGhost(GhostPath* pghost);
    // Where the ghost flies at the current race clock; false while there is
    // none to show (no path, or the race stands paused).
    bool GetGhostPosition(TQ3Vector3D* ppos) const;
    // A replay flies with the recorded choice, whatever the settings say.
    void SetMouseInvert(bool fInvert) { m_fMouseInvert = fInvert; }
    const Overlay* GetSplitOverlay() const { return m_poverlaySplit; }
    // Whether the split read-out shows now.
    bool IsSplitShown() const;

private:
    // The tick's gate test found gate iGate touched.
    void GateTouched(int iGate);
    // The ghost marker (GhostRender.cpp).
    void RenderGhost(const Frustum& frustum);

    double m_atimeGate[kWaypointCount] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    int m_cGatesTouched = 0;
    int64_t m_asplitBestMs[kWaypointCount] = {};
    bool m_fHasBestSplits = false;
    GhostPath* m_pghost = nullptr;
    Overlay* m_poverlaySplit = nullptr;
    double m_timeSplitShown = -1.0; // the race clock at the last gate, -1 before the first

    // ---- Medals and the ghost's gap (UniverseMedals.cpp, GhostGapRender.cpp) ----
public:
    // The par's splits in ms, one per gate, for the medal pace at each gate's
    // split; null for a field with no par (yet).
    void SetParSplits(const int64_t* psplitsMs);
    // How far behind (positive) or ahead the ship is of the ghost, in
    // seconds, at the ship's progress along the ghost's path; false while
    // there is no ghost to compare with.
    bool GetGhostGap(double* pseconds) const;
    const Overlay* GetGhostGapOverlay() const { return m_poverlayGhostGap; }

private:
    // The split's medal part at a gate: the next medal's name and the gap to its pace.
    std::string MedalPaceText(int iGate, int64_t splitMs) const;
    void UpdateGhostGap();
    // Beside the split, in the cockpit.
    void RenderGhostGap(int width, int height, int x, int y);

    int64_t m_asplitParMs[kWaypointCount] = {};
    bool m_fHasParSplits = false;
    size_t m_iGhostCursor = 0;
    double m_ghostGap = 0.0;
    bool m_fGhostGap = false;
    int m_ghostGapShown = INT32_MIN; // hundredths on the read-out
    Overlay* m_poverlayGhostGap = nullptr;
    // ---- Guides (UniverseGuides.cpp): the gate marker, the danger warning ----
public:
    // Null when switched off ("GateMarker", "DangerWarning").
    const GateMarker* GetGateMarker() const { return m_pgateMarker; }
    const DangerWarning* GetDangerWarning() const { return m_pdanger; }
    // Where the marker stands for the active gate in a view of that size.
    void GetGateMarkerPlace(int width, int height, GateMarkerPlace* pplace) const;
    // The pixels the cockpit's instruments cover in a view of that size
    // (origin top-left, y downward), for placing read-outs around them.
    static CockpitBox CockpitInstrumentBox(int width, int height);
    // Whether the race clock shows red for a refused step just now.
    bool IsClockFlashing() const { return m_fClockRed; }

private:
    void CreateGuides();
    void DeleteGuides();
    void TickGuides(double dt);
    void RenderGuides(int width, int height);

    GateMarker* m_pgateMarker = nullptr;
    DangerWarning* m_pdanger = nullptr;
    bool m_fClockRed = false;
    int m_splitPalette = 0; // "SplitColours"
};
