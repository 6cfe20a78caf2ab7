// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"

class Universe;
class Camera;

// What the foresight saw ahead in one tick: the first contact along the
// heading, the rock it meets, and a turn among a few candidates whose own
// path stays clear.
struct DangerSight {
    float contactDistance = -1.0f; // negative: the path ahead is clear
    TQ3Vector3D contact = {};      // the ship's centre where it would touch
    bool fRock = false;            // the rock met was found at its site
    TQ3Vector3D rockCentre = {};
    float rockRadius = 0.0f;
    bool fOpen = false;           // a candidate turn clears the rock
    TQ3Vector3D openHeading = {}; // that turn's heading, unit length
    // The turn's direction across the view: +1 right, +1 up (ship's frame).
    float openRight = 0.0f, openUp = 0.0f;
};

// Where the sight's marks stand in a view (pixels, origin top-left, y down):
// the bracket round the rock met, centred on its projection but kept whole
// inside the view and above the cockpit's band, and the chevron by the
// view's centre pointing the open way.
struct DangerSightPlace {
    bool fBracket = false;
    float bracketX = 0.0f, bracketY = 0.0f, bracketRadius = 0.0f;
    bool fChevron = false;
    float chevronX = 0.0f, chevronY = 0.0f;   // the chevron's point
    float chevronDx = 0.0f, chevronDy = 0.0f; // the way it points, unit length
    float chevronSize = 0.0f;                 // from the point back to the arms' ends
};

// The marks for a sight seen by a ship at shipPos facing `facing` with `up`.
void DangerSightPlacement(const DangerSight& sight, const TQ3Vector3D& shipPos, const TQ3Vector3D& facing,
                          const TQ3Vector3D& up, int width, int height, DangerSightPlace* pplace);

// Sees a refused step coming: each tick it foresees the ship's path along its
// heading for kForesightSeconds at its present speed, but never less than
// MinimumReach, with the same path test the step itself asks, and raises a
// level that grows as the contact nears. On a contact it finds the rock met
// and tries a few turns away from the heading for one whose path is clear,
// those nearest the way to the gate, and away from the rock, first. The view's edge glows amber by the
// level, the rock is bracketed, a chevron by the centre points the open way,
// and a soft rising tone sounds when a contact first comes into sight. A path
// that only passes close to a rock foresees no contact, so a near miss stays
// quiet.
class DangerWarning {
public:
    static constexpr double kForesightSeconds = 1.5;
    // The tone sounds again only after the path has been clear this long,
    // so grazing past a rock does not keep it going.
    static constexpr double kRearmSeconds = 0.75;
    // How fast the glow fades once the path is clear, level per second.
    static constexpr float kFadePerSecond = 4.0f;
    // The candidate turns: the eight ways round the heading at the smallest
    // angle, then the four best of them at the larger ones. The last, nearly
    // square across, is asked only of a contact within the minimum reach and
    // only that far: it finds a way off the face of a rock the ship stands
    // at. A tick asks at most thirteen paths of its full reach.
    struct TurnRing {
        float degrees;
        int cWays;
        bool fNearOnly;
    };
    static constexpr TurnRing kaTurnRings[3] = {{25.0f, 8, false}, {50.0f, 4, false}, {80.0f, 4, true}};
    // How much turning away from the rock's side counts against turning
    // toward the goal's: a goal more than about this sine off the heading
    // decides the way; nearer the heading, the rock's side does.
    static constexpr float kAwayFromRockWeight = 0.25f;

    DangerWarning() = default;
    DangerWarning(const DangerWarning&) = delete;
    DangerWarning& operator=(const DangerWarning&) = delete;

    // Two ship lengths and the largest rock's radius: even a ship at rest
    // is warned of the rock at its nose before it pulls away into it again.
    static float MinimumReach(const Universe& universe, const Camera& ship);
    // How far ahead the foresight looks at the ship's speed.
    static float Reach(const Universe& universe, const Camera& ship);

    // The distance to the first contact within the foresight, or a negative
    // number when the path ahead is clear.
    static float ForeseeContact(Universe& universe, const Camera& ship);
    // The whole sight: the contact, its rock and an open turn. goal is the
    // point the player is heading for (the active gate): the turns toward it
    // are tried first.
    static void Foresee(Universe& universe, const Camera& ship, const TQ3Vector3D& goal, DangerSight* psight);

    void Tick(Universe& universe, const Camera& ship, const TQ3Vector3D& goal, double dt);
    // 0 while clear; toward 1 as the foreseen contact comes nearer in time.
    float GetLevel() const { return m_level; }
    float GetContactDistance() const { return m_sight.contactDistance; }
    const DangerSight& GetSight() const { return m_sight; }
    int CountTones() const { return m_cTones; }

    // The amber edge, drawn over the scene with the overlays.
    void Render(int width, int height) const;
    // The bracket on the rock and the chevron toward the open way, for a
    // ship at shipPos facing `facing` with `up`.
    void RenderSight(const TQ3Vector3D& shipPos, const TQ3Vector3D& facing, const TQ3Vector3D& up, int width,
                     int height) const;

private:
    float m_level = 0.0f;
    DangerSight m_sight;
    double m_timeClear = kRearmSeconds; // armed from the start
    int m_cTones = 0;
};
