// SPDX-License-Identifier: MIT
// What helps a player read the race: the marker on the active gate, the
// warning of a contact ahead and the racing line.
#include "world/Universe.h"

#include <algorithm>
#include <cmath>

#include "math/util.h"

#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"
#include "world/SpaceDust.h"
#include "world/Waypoint.h"

namespace {

// The distance beside the marker is set larger than the cockpit's own.
const int kMarkerFontSize = 16;

} // namespace

// Builds the optional race guides and feeds them the ship and the active gate. Each guide has its
// own setting, and one that is switched off stays a null pointer or a false flag, which the later
// calls test before use. CreateGuides has to run before SetRacingLine, which does nothing until
// the flag is set. From then on TickGuides passes the camera's position and the gate to whichever
// guides exist, and records on which side a rock stopped the ship.
void Universe::CreateGuides()
{
    if (GameSettings::GetIntParam(SettingKey::kGateMarker) != 0) {
        char fontName[256];
        GameSettings::GetStringParam(SettingKey::kCockpitTimerFontName, fontName, sizeof fontName);
        m_pgateMarker = std::make_unique<GateMarker>(kMarkerFontSize, fontName);
    }
    if (GameSettings::GetIntParam(SettingKey::kDangerWarning) != 0)
        m_pdanger = std::make_unique<DangerWarning>();
    m_fRacingLine = GameSettings::GetIntParam(SettingKey::kRacingLine) != 0;
    if (GameSettings::GetIntParam(SettingKey::kSpeedEffects) != 0)
        m_pdust = std::make_unique<SpaceDust>();
}

void Universe::SetRacingLine(const GhostPath& path, const int64_t asplitMs[kWaypointCount])
{
    if (!m_fRacingLine)
        return;
    m_pracingLine = std::make_unique<RacingLine>(path, asplitMs);
    // A hop that clears the rocks by a ship's width more than the ship
    // needs, so that a player following the beads loosely passes too.
    const float clearance = 2.0f * m_pcamera->m_radius;
    // The callback answers true when the straight hop is clear; the hit point and fraction are
    // required outputs that go unused here.
    m_pracingLine->EraseLoops([this, clearance](const TQ3Vector3D& from, const TQ3Vector3D& to) {
        TQ3Vector3D hit;
        float hitFraction;
        return !WillPathCollide(from, to, clearance, &hit, &hitFraction);
    });
    // Brings the new line up to date at once instead of leaving it until the next TickGuides.
    m_pracingLine->Update(m_pcamera->m_pos, m_cGatesTouched, m_pwaypoint->m_pos);
}

float Universe::GetLargestRoidRadius() const { return m_collideMargin + m_pcamera->m_radius; }

// Finds the rock whose surface is nearest to just meeting a sphere at pos. True means a gap below
// the margin, not strict contact; on false the outputs are left unwritten.
bool Universe::FindRoidTouching(const TQ3Vector3D& pos, float radius, TQ3Vector3D* pcentre, float* pradius) const
{
    const float margin = GetLargestRoidRadius() + radius;
    const float apos[3] = {pos.x, pos.y, pos.z};
    int lower[3], upper[3];
    for (int axis = 0; axis < 3; ++axis) {
        // With pos 5.3 and margin 0.9 the axis covers sites 4 to 7, both included. Negative sites
        // hold nothing, hence the floor of 0.
        lower[axis] = std::max(0, int(std::floor(apos[axis] - margin)));
        upper[axis] = int(std::ceil(apos[axis] + margin));
    }
    // Sites, not the shared asteroids' own positions: this moves none.
    float bestGap = margin;
    bool fFound = false;
    for (int x = lower[0]; x <= upper[0]; ++x)
        for (int y = lower[1]; y <= upper[1]; ++y)
            for (int z = lower[2]; z <= upper[2]; ++z) {
                const Roid* proid = RoidAtSite(x, y, z);
                if (proid == nullptr)
                    continue;
                const float dx = float(x) - pos.x, dy = float(y) - pos.y, dz = float(z) - pos.z;
                // The absolute value ranks overlap and separation alike: for radii 0.5 and 0.1, a
                // centre 0.55 away (gap 0.05) beats one 0.7 away (gap 0.1).
                const float gap = std::fabs(std::sqrt(dx * dx + dy * dy + dz * dz) - (proid->m_radius + radius));
                if (gap < bestGap) {
                    bestGap = gap;
                    *pcentre = TQ3Vector3D{float(x), float(y), float(z)};
                    *pradius = proid->m_radius;
                    fFound = true;
                }
            }
    return fFound;
}

// The outputs are written even when the result is false, and then hold the last side noted, so
// check the result first.
bool Universe::GetRefusalSide(float* pright, float* pup) const
{
    *pright = m_refusalRight;
    *pup = m_refusalUp;
    return m_fRefusalSide;
}

void Universe::NoteRefusalSide()
{
    TQ3Vector3D centre;
    float radius;
    if (!FindRoidTouching(m_pcamera->m_pos, m_pcamera->m_radius, &centre, &radius)) {
        m_fRefusalSide = false;
        return;
    }
    TQ3Vector3D facing, right, toRock;
    m_pcamera->GetFacingNormal(&facing);
    // Facing -z with up +y gives +x, the ship's right.
    Vector3D_Cross(&facing, &m_pcamera->m_up, &right);
    Vector3D_Subtract(&centre, &m_pcamera->m_pos, &toRock);
    Vector3D_Normalize(&toRock, &toRock);
    // Only the sideways and upward shares are kept: a rock 0.6 right and 0.8 ahead gives 0.6 and
    // 0.
    m_refusalRight = Vector3D_Dot(&toRock, &right);
    m_refusalUp = Vector3D_Dot(&toRock, &m_pcamera->m_up);
    m_fRefusalSide = true;
}

void Universe::TickGuides(double dt, bool fWarn)
{
    // Without a refused step the earlier side stays as it was.
    if (m_fStepRefused)
        NoteRefusalSide();
    // Time spent paused, or with the cockpit hidden, never reaches the warning, while the guides
    // below update regardless.
    if (m_pdanger != nullptr && fWarn && !m_fPaused && !m_fHideCockpit)
        m_pdanger->Tick(*this, *m_pcamera, m_pwaypoint->m_pos, dt);
    if (m_pdust != nullptr)
        m_pdust->Follow(m_pcamera->m_pos);
    if (m_pracingLine != nullptr)
        m_pracingLine->Update(m_pcamera->m_pos, m_cGatesTouched, m_pwaypoint->m_pos);
    if (m_pgateMarker != nullptr)
        m_pgateMarker->SetDistance(std::sqrt((double)DistSquared(m_pwaypoint->m_pos, m_pcamera->m_pos)));
}

// Works from the camera and gate alone, so it answers even when the marker is switched off, but
// m_pcockpit must be set.
void Universe::GetGateMarkerPlace(int width, int height, GateMarkerPlace* pplace) const
{
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    GateMarkerPlacement(m_pcamera->m_pos, facing, m_pcamera->m_up, m_pwaypoint->m_pos, width, height, pplace,
                        m_pcockpit->GetBottomShare(width, height));
}
