// SPDX-License-Identifier: MIT
// What helps a player read the race: the marker on the active gate and the
// warning of a contact ahead.
#include "world/Universe.h"

#include <cmath>

#include "math/util.h"

#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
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
}

void Universe::TickGuides(double dt)
{
    if (m_pdanger != nullptr && !m_fPaused && !m_fHideCockpit)
        m_pdanger->Tick(*this, *m_pcamera, dt);
    if (m_pgateMarker != nullptr)
        m_pgateMarker->SetDistance(std::sqrt((double)DistSquared(m_pwaypoint->m_pos, m_pcamera->m_pos)));
}

void Universe::GetGateMarkerPlace(int width, int height, GateMarkerPlace* pplace) const
{
    TQ3Vector3D facing;
    m_pcamera->GetFacingNormal(&facing);
    GateMarkerPlacement(m_pcamera->m_pos, facing, m_pcamera->m_up, m_pwaypoint->m_pos, width, height, pplace);
}
