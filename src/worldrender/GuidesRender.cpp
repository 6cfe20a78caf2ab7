// SPDX-License-Identifier: MIT
// Drawing of the guides over the scene; what they show is worked out
// without GL in UniverseGuides.cpp.
#include "world/Universe.h"

#include "world/Camera.h"
#include "world/DangerWarning.h"
#include "world/GateMarker.h"
#include "world/SpaceDust.h"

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
    RenderGhostCue(width, height);
    if (m_pgateMarker != nullptr) {
        GateMarkerPlace place;
        GetGateMarkerPlace(width, height, &place);
        m_pgateMarker->Render(place, width, height);
    }
}

void Universe::RenderSpaceDust() const
{
    if (m_pdust == nullptr || m_fHideCockpit || m_fPaused)
        return;
    TQ3Vector3D facing, velocity;
    m_pcamera->GetFacingNormal(&facing);
    Vector3D_Scale(&facing, m_pcamera->m_speed, &velocity);
    const float topSpeed = m_pcamera->m_maxVelocity;
    m_pdust->Render(m_pcamera->m_pos, velocity, topSpeed > 0.0f ? m_pcamera->m_speed / topSpeed : 0.0f);
}
