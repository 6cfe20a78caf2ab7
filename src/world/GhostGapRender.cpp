// SPDX-License-Identifier: MIT
#include "world/Universe.h"

#include "gfx/Overlay.h"

// Fits, places and then draws the overlay anew on each call, so no earlier position needs keeping.
void Universe::RenderGhostGap(int width, int height, int x, int y)
{
    if (!m_fGhostGap || m_poverlayGhostGap == nullptr)
        return;
    m_poverlayGhostGap->FitToView(width, height);
    m_poverlayGhostGap->MoveTo(x, y);
    m_poverlayGhostGap->Render(width, height);
}
