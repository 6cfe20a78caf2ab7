// SPDX-License-Identifier: MIT
// What helps a player read the race: the marker on the active gate, the
// warning of a contact ahead and the racing line.
#include "world/Universe.h"

#include <cmath>

#include "math/util.h"

#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/RacingLine.h"
#include "world/Waypoint.h"

namespace {

// The distance beside the marker is set larger than the cockpit's own.
const int kMarkerFontSize = 16;

} // namespace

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
}

void Universe::SetRacingLine(const GhostPath& path, const int64_t asplitMs[kWaypointCount])
{
    if (!m_fRacingLine)
        return;
    m_pracingLine = std::make_unique<RacingLine>(path, asplitMs);
    m_pracingLine->Update(m_pcamera->m_pos, m_cGatesTouched);
}

float Universe::GetLargestRoidRadius() const { return m_collideMargin + m_pcamera->m_radius; }

void Universe::TickGuides(double dt)
{
    if (m_pdanger != nullptr && !m_fPaused && !m_fHideCockpit)
        m_pdanger->Tick(*this, *m_pcamera, m_pwaypoint->m_pos, dt);
    if (m_pracingLine != nullptr)
        m_pracingLine->Update(m_pcamera->m_pos, m_cGatesTouched);
    if (m_pgateMarker != nullptr)
        m_pgateMarker->SetDistance(std::sqrt((double)DistSquared(m_pwaypoint->m_pos, m_pcamera->m_pos)));
}

void Universe::GetGateMarkerPlace(int width, int height, GateMarkerPlace* pplace) const
{
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    GateMarkerPlacement(m_pcamera->m_pos, facing, m_pcamera->m_up, m_pwaypoint->m_pos, width, height, pplace);
}

void Universe::RenderGuides(int width, int height)
{
    // Race aids only: not behind the menus, nor over a paused race.
    if (m_fHideCockpit || m_fPaused)
        return;
    if (m_pdanger != nullptr) {
        m_pdanger->Render(width, height);
        TQ3Vector3D facing;
        m_pcamera->GetFacingNormal(&facing);
        m_pdanger->RenderSight(m_pcamera->m_pos, facing, m_pcamera->m_up, width, height);
    }
    RenderRacingLineCue(width, height);
    if (m_pgateMarker != nullptr) {
        GateMarkerPlace place;
        GetGateMarkerPlace(width, height, &place);
        m_pgateMarker->Render(place, width, height);
    }
}
