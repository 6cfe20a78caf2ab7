// SPDX-License-Identifier: MIT
#include "world/DangerWarning.h"

#include <algorithm>

#include "gfx/FlatDraw.h"

void DangerWarning::Render(int width, int height) const
{
    if (m_level <= 0.0f || width <= 0 || height <= 0)
        return;
    // Wider and stronger as the contact nears; amber, unlike the red of the
    // refused step itself.
    const float edge = std::max(8.0f, height * (0.03f + 0.05f * m_level));
    FlatDrawing flat(width, height);
    DrawEdgeGlow(width, height, edge, 1.0f, 0.65f, 0.1f, 0.25f + 0.5f * m_level);
}
