// SPDX-License-Identifier: MIT
// Drawing of the guides over the scene; what they show is worked out
// without GL in UniverseGuides.cpp.
#include "world/Universe.h"

#include "world/DangerWarning.h"
#include "world/GateMarker.h"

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
