// SPDX-License-Identifier: MIT
// What helps a player read the race: the marker on the active gate, the
// warning of a contact ahead, and the clock's red flash at a refused step.
#include "world/Universe.h"

#include <cmath>

#include "math/util.h"

#include "gfx/Overlay.h"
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
    m_splitPalette = GameSettings::GetIntParam(SettingKey::kSplitColours);
    if (GameSettings::GetIntParam(SettingKey::kGateMarker) != 0) {
        char fontName[256];
        GameSettings::GetStringParam(SettingKey::kCockpitTimerFontName, fontName, sizeof fontName);
        m_pgateMarker = new GateMarker(kMarkerFontSize, fontName);
    }
    if (GameSettings::GetIntParam(SettingKey::kDangerWarning) != 0)
        m_pdanger = new DangerWarning();
}

void Universe::DeleteGuides()
{
    delete m_pgateMarker;
    m_pgateMarker = nullptr;
    delete m_pdanger;
    m_pdanger = nullptr;
}

void Universe::TickGuides(double dt)
{
    if (m_pdanger != nullptr && !m_fPaused && !m_fHideCockpit)
        m_pdanger->Tick(*this, *m_pcamera, dt);
    if (m_pgateMarker != nullptr)
        m_pgateMarker->SetDistance(std::sqrt((double)DistSquared(m_pwaypoint->m_pos, m_pcamera->m_pos)));
    // The clock turns red with the refused step's edge and back after it.
    const bool fRed = m_refusalFlash > 0.0;
    if (fRed != m_fClockRed && m_poverlayTimer != nullptr) {
        m_fClockRed = fRed;
        if (fRed)
            m_poverlayTimer->SetTextColor(1.0f, 0.25f, 0.2f, 1.0f);
        else
            m_poverlayTimer->SetTextColor(0.8f, 0.8f, 1.0f, 1.0f);
    }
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
    if (m_pdanger != nullptr)
        m_pdanger->Render(width, height);
    if (m_pgateMarker != nullptr) {
        GateMarkerPlace place;
        GetGateMarkerPlace(width, height, &place);
        m_pgateMarker->Render(place, width, height);
    }
}
