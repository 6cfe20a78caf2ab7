// SPDX-License-Identifier: MIT
#pragma once

#include "world/OcclusionGrid.h"
#include "world/RenderScale.h"
#include "math/FieldRandom.h"
#include "math/qmath.h"
#include "race/RaceTime.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera;
class Cockpit;
class Roid;
class RoidResources;
class Waypoint;
class Frustum;
class GhostPath;
class GateMarker;
class DangerWarning;
class RacingLine;
class SpaceDust;
class SceneTarget;
struct RoidSelection;
struct GateMarkerPlace;

// Draws the best run's ghost marker at pos, turned about the vertical,
// translucent and writing no depth; fade 0 hides it, 1 shows it whole.
void DrawGhost(const TQ3Vector3D& pos, float degrees, float fade = 1.0f);
// How much of the ghost shows at that distance from the ship.
float GhostFade(float distanceFromShip);

// The race world: the ship, the layered asteroid field, the gate and its
// course, the race clock and the gate times, the best run's ghost, the fog
// distances, the guides, and the cockpit that reads it all out.
//
// The field fills the octant x, y, z >= 0. It is built from one 16^3 block per
// density layer; a site (x, y, z) belongs to layer CoordToDensity(min(x, y, z))
// and shows that layer's block slot (x mod 16, y mod 16, z mod 16). One Roid
// stands for every periodic copy of its slot and is moved to the site in use.
class Universe {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kLayerCount = 8;
    static constexpr int kWaypointCount = kRaceGateCount; // the race's gates, one waypoint each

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

    Camera* GetCamera() const { return m_pcamera.get(); }
    // The generator the field and course are drawn from.
    FieldRandom& GetFieldRandom() { return m_random; }
    // What the world's asteroids share, their drawing state included.
    RoidResources& GetRoidResources() { return *m_proidResources; }
    Cockpit& GetCockpit() { return *m_pcockpit; }
    const Cockpit& GetCockpit() const { return *m_pcockpit; }

    // --- Simulation (Universe.cpp) ---
    // Steps the ship and the gate, then the guides and the cockpit.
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
    // True once after the tick that touched the last gate: whoever runs the
    // race ends it then. That tick starts no danger warning.
    bool TakeRaceFinished()
    {
        const bool fFinished = m_fFinishUntaken;
        m_fFinishUntaken = false;
        return fFinished;
    }
    void Unpause() { m_fPaused = false; }
    // A replay flies with the recorded choice, whatever the settings say.
    void SetMouseInvert(bool fInvert) { m_fMouseInvert = fInvert; }
    void SetCockpitVisible(bool fVisible) { m_fHideCockpit = !fVisible; }
    // The gate is left out of the picture while menu text stands over it.
    void SetGateShown(bool fShown) { m_fGateShown = fShown; }
    bool IsGateShown() const { return m_fGateShown; }

    double GetTimeElapsed() const { return m_timeElapsed; }
    // The race's time: the clock, held at the last gate's touch (before that
    // tick's step) once the race is finished.
    double GetRaceTime() const { return IsRaceFinished() ? m_atimeGate[kWaypointCount - 1] : m_timeElapsed; }
    float GetFPS() const { return m_fps; }
    bool IsPaused() const { return m_fPaused; }
    bool IsCockpitVisible() const { return !m_fHideCockpit; }
    bool IsMouseInverted() const { return m_fMouseInvert; }
    // Whether the last tick refused the ship's step.
    bool WasStepRefused() const { return m_fStepRefused; }
    // Where the rock of the last refused step lay across the view, from the
    // ship's centre: *pright and *pup in -1 to 1 (both near 0: dead ahead);
    // false before any refusal, or when no rock was found at the contact.
    bool GetRefusalSide(float* pright, float* pup) const;
    // The asteroid whose surface lies nearest a sphere of the given radius at
    // pos (within the largest asteroid's reach): its site and radius.
    bool FindRoidTouching(const TQ3Vector3D& pos, float radius, TQ3Vector3D* pcentre, float* pradius) const;
    bool HasShipLight() const { return m_fShipLight; }
    float GetCollideMargin() const { return m_collideMargin; }
    // The largest radius an asteroid of this field may have.
    float GetLargestRoidRadius() const;

    // --- Course (Universe.cpp) ---
    void RandomizeWaypoints();
    void ActivateWaypoint(int n);
    int GetWaypointIndex() const { return m_iWaypoint; }
    const TQ3Vector3D& GetWaypointPos(int i) const { return m_aptWaypoint[i]; }
    Waypoint* GetWaypoint() const { return m_pwaypoint.get(); }

    // --- Field access, no GL (Universe.cpp) ---
    // The asteroid standing at a site, or null (always null off the field).
    Roid* RoidAtSite(int x, int y, int z) const;
    Roid* GetFieldSlot(int x, int y, int z, int layer) const;
    // Puts proid (may be null) in the slot, deleting what it held; the
    // asteroid is moved to the slot's own coordinates. Returns it.
    Roid* SetFieldSlot(int x, int y, int z, int layer, std::unique_ptr<Roid> proid);
    // Refills every layer; the fill probability runs linearly from the edge
    // density (layer 0) to the centre density (layer 7).
    void FillField(float densityEdge, float densityCenter);
    void ClearField();
    int CountRoids() const { return m_cRoids; }

    // --- Time attack (UniverseRace.cpp): gate times and the best run's ghost ---
    // The race clock when gate i (0 to 7) was touched; negative until then.
    double GetGateTime(int iGate) const;
    int CountGatesTouched() const { return m_cGatesTouched; }
    // For practising a leg: the gates before iGate (1 to 7) count as touched
    // at the start, and the ship stands at rest on the one before it, facing
    // it. Only before the first tick; false (nothing changed) otherwise.
    bool StartFromGate(int iGate);
    bool IsRaceFinished() const { return m_cGatesTouched == kWaypointCount; }
    // Takes the best run's path for its ghost (null: no ghost).
    void SetGhost(std::unique_ptr<GhostPath> pghost);
    // Where the ghost flies at the current race clock; false while there is
    // none to show (no path, or the race stands paused).
    bool GetGhostPosition(TQ3Vector3D* ppos) const;
    // Where it flew at an earlier race clock (seconds), for its trail.
    bool GetGhostPositionAt(double seconds, TQ3Vector3D* ppos) const;
    // How far behind (positive) or ahead the ship is of the ghost, in
    // seconds, at the ship's progress along the ghost's path; false while
    // there is no ghost to compare with (and before the first gate).
    bool GetGhostGap(double* pseconds) const;

    // --- Guides (UniverseGuides.cpp): the gate marker, the danger warning ---
    // Null when switched off ("GateMarker", "DangerWarning").
    const GateMarker* GetGateMarker() const { return m_pgateMarker.get(); }
    const DangerWarning* GetDangerWarning() const { return m_pdanger.get(); }
    // The par run's path as beads ahead of the ship, from the par's path and
    // its clock at each gate; kept only while "RacingLine" is on. Null until
    // a par is known.
    void SetRacingLine(const GhostPath& path, const int64_t asplitMs[kWaypointCount]);
    const RacingLine* GetRacingLine() const { return m_pracingLine.get(); }
    // Where the marker stands for the active gate in a view of that size.
    void GetGateMarkerPlace(int width, int height, GateMarkerPlace* pplace) const;

    // --- The lattice walk of the view (UniverseView.cpp), no GL ---
    // Fog end and culling depth for a viewer at the given point.
    float PointToFrustumDepth(const TQ3Vector3D& pt) const;
    // Called for each filled site on the walk, with the site's coordinates.
    typedef void (*SiteVisitor)(Roid* proid, const TQ3Vector3D& site, void* pcontext);
    // Walks the sites that can lie inside the frustum: its bounding box without
    // negative coordinates, each x row cut to the range the frustum's planes
    // allow (never dropping a site that Frustum::IsPointInside accepts). Calls
    // visit for every filled site met; returns the number of sites looked at.
    int VisitSitesInView(const Frustum& frustum, SiteVisitor visit, void* pcontext) const;

    // --- Drawing (UniverseRender.cpp) ---
    // Makes the GL resources the world's drawing needs on the first call.
    void Render(int width, int height);
    // Draws the starfield box where nothing solid has been drawn yet, within
    // the rectangles given (pixels of the view) or, with none, all over; it
    // leaves the fog and blending off.
    void RenderEnvironmentBox(const std::vector<OcclusionGrid::PixelRect>* prects = nullptr);
    // The frame around the asteroids, in two halves, so that a benchmark can
    // draw the asteroids its own way between them. The first sets the
    // projection, the camera, the light and the fog and returns the fog's
    // end; the second draws the gate in its clearer fog, the sky behind
    // everything solid, then the ghost, and ends the fog.
    float RenderSceneStart(float aspect);
    void RenderSceneEnd(const Frustum& frustum, float fogEnd);
    void InitCubeTexture();
    float GetFogStart() const { return m_fogStart; }
    float GetFogEndLow() const { return m_fogEndLow; }
    float GetFogEndHigh() const { return m_fogEndHigh; }
    // The sky's GL texture; 0 until the first frame has loaded it.
    unsigned int GetStarfieldTexture() const { return m_textureCube; }
    // Draws the asteroids whose centres the frustum holds, leaving out those
    // that nearer ones surely hide (UniverseRoids.cpp); between
    // Roid::RenderStart and RenderEnd. Returns the sites looked at. With
    // fIssueAsItGoes the kept asteroids are drawn while the rest are still
    // being tested (Roid::RenderSoFar); without, it makes no GL call itself.
    int DrawRoidsInView(const Frustum& frustum, int width, int height, int depthBits, bool fIssueAsItGoes);
    // Whether hidden asteroids are left out (on by default); off, every
    // asteroid in view is drawn, for comparing frames.
    void SetHiddenRoidsSkipped(bool fSkip) { m_fSkipHiddenRoids = fSkip; }
    // What the last Render did: sites looked at, asteroids drawn, and
    // asteroids in view left out as hidden.
    int GetSitesVisitedLastFrame() const { return m_cSitesVisited; }
    int GetRoidsDrawnLastFrame() const { return m_cRoidsDrawn; }
    int GetRoidsHiddenLastFrame() const { return m_cRoidsHidden; }
    // The share of the window's size the scene (sky, asteroids, gate, ghost)
    // is drawn at; the cockpit and the guides over it keep the full size.
    // Its choice follows the "RenderScale" setting when that changes; AUTO learns
    // from FrameDrawn, which the frame loop calls after each frame shown.
    RenderScale& GetRenderScale() { return m_renderScale; }
    // A paused world's picture stays as it is under its menu.
    void FrameDrawn(double now, double drawSeconds, double periodSeconds)
    {
        if (m_fPaused)
            m_renderScale.FrameHeld();
        else
            m_renderScale.FrameDrawn(now, drawSeconds, periodSeconds);
    }

private:
    // One piece of a foreseen step; travelled is the distance from the step's
    // start to the piece's start. Lowers *pbest (squared distance from the
    // step's start) and sets *phitPoint for a nearer contact.
    bool SegmentCollides(const TQ3Vector3D& pieceFrom, const TQ3Vector3D& pieceTo, const TQ3Vector3D& to, float radius,
                         double travelled, TQ3Vector3D* phitPoint, float* pbest);
    // The tick's gate test found gate iGate touched.
    void GateTouched(int iGate);
    void UpdateGhostGap();
    void CreateGuides();
    // fWarn: whether the danger warning may look ahead this tick.
    void TickGuides(double dt, bool fWarn);
    // Finds where the rock of a refused step lies across the view.
    void NoteRefusalSide();
    void RenderGuides(int width, int height);
    // Frees what the drawing made (UniverseRender.cpp); needs the context
    // only if the world was ever drawn.
    void ReleaseGLResources();
    // The sky box under the view's rotation alone, and that rotation loaded
    // as the model-view matrix.
    void RenderSky();
    void LoadViewRotation() const;
    // The ghost marker with its trail, and its cue at the view's edge while
    // it is out of sight (GhostRender.cpp).
    void RenderGhost(const Frustum& frustum);
    void RenderGhostTrail(float fade) const;
    void RenderGhostCue(int width, int height) const;
    // The racing line's beads in the scene, and the cue toward the next one
    // over it (RacingLineRender.cpp).
    void RenderRacingLine();
    // The dust streaking past (SpaceDustRender.cpp draws it).
    void RenderSpaceDust() const;
    void RenderRacingLineCue(int width, int height) const;

    FieldRandom m_random; // first, so it is seeded before anything draws
    std::unique_ptr<Camera> m_pcamera;
    bool m_fMouseInvert = false;
    float m_collideMargin = 0.0f;
    std::unique_ptr<RoidResources> m_proidResources; // before the asteroids, which use it to the end
    std::unique_ptr<Roid> m_aproid[kBlockSize][kBlockSize][kBlockSize][kLayerCount];
    int m_cRoids = 0; // asteroids in the grid
    std::unique_ptr<Waypoint> m_pwaypoint;
    int m_iWaypoint = 0;
    TQ3Vector3D m_aptWaypoint[kWaypointCount] = {};
    bool m_fFinishUntaken = false; // see TakeRaceFinished
    // Set by the first drawing that made GL resources (UniverseRender.cpp),
    // so that a world that only flies links no GL.
    void (*m_releaseDrawing)(Universe& world) = nullptr;

    double m_timeElapsed = 0.0;
    float m_fps = 0.0f;
    bool m_fPaused = false;
    bool m_fHideCockpit = false;
    bool m_fGateShown = true;
    bool m_fStepRefused = false;
    bool m_fShipLight = false; // a second light at the eye ("ShipLight")
    float m_fogStart = 0.0f;
    float m_fogEndLow = 0.0f;
    float m_fogEndHigh = 0.0f;
    unsigned int m_textureCube = 0;
    RenderScale m_renderScale;
    int m_renderScaleSetting = -1; // the setting's value last followed
    // The scene below the full size; made by the drawing and freed with the
    // rest of it (UniverseRender.cpp), so that a world that only flies links no GL.
    SceneTarget* m_psceneTarget = nullptr;

    double m_atimeGate[kWaypointCount] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
    int m_cGatesTouched = 0;
    std::unique_ptr<GhostPath> m_pghost;
    size_t m_iGhostCursor = 0;
    double m_ghostGap = 0.0;
    bool m_fGhostGap = false;

    std::unique_ptr<GateMarker> m_pgateMarker;
    std::unique_ptr<DangerWarning> m_pdanger;
    bool m_fRacingLine = false;
    std::unique_ptr<SpaceDust> m_pdust; // null while "SpeedEffects" is off
    bool m_fRefusalSide = false;
    float m_refusalRight = 0.0f, m_refusalUp = 0.0f;
    std::unique_ptr<RacingLine> m_pracingLine;
    // Made after the rest, as it reads the world from the start.
    std::unique_ptr<Cockpit> m_pcockpit;

    int m_cSitesVisited = 0;
    int m_cRoidsDrawn = 0;
    int m_cRoidsHidden = 0;
    bool m_fSkipHiddenRoids = true;
    std::unique_ptr<RoidSelection> m_pselection; // made with the first frame (UniverseRoids.cpp)
};
