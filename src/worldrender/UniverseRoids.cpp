// SPDX-License-Identifier: MIT
// Which asteroids in view the frame draws. Deep in the field nine of ten
// asteroids in view lie behind nearer ones, and a software rasteriser pays
// for every fragment of them. So the ones in view are taken nearest first
// against an OcclusionGrid of those already kept, and only the ones that
// could change a pixel are handed to Roid::Render, so that the picture is
// the one drawing all of them gives. The only GL here is handing the batch
// so far to the rasteriser while the test goes on, when RoidHandOvers says.
#include "world/Universe.h"

#include <algorithm>
#include <vector>

#include "math/Constants.h"
#include "math/Plane.h"
#include "math/util.h"
#include "roids/Roid.h"
#include "world/Camera.h"
#include "world/OcclusionGrid.h"
#include "world/RoidSelection.h"

namespace {

struct CollectContext {
    const Frustum* pfrustum;
    std::vector<RoidCandidate>* pcandidates;
};

void CollectSiteInView(Roid* proid, const TQ3Vector3D& site, void* pcontext)
{
    CollectContext* pcollect = static_cast<CollectContext*>(pcontext);
    if (pcollect->pfrustum->IsPointInside(site))
        pcollect->pcandidates->push_back({proid, site});
}

enum Fate : char { kToDraw, kHidden, kDrawn };
// Where few asteroids hide others (a view of the field's surface) the
// test costs more than it saves: after a test that left out fewer than one
// in kWorthwhileShare, the next kFramesBetweenTries frames draw all, which
// changes no pixel either.
const int kWorthwhileShare = 8;
const int kFramesBetweenTries = 7;

} // namespace

int Universe::DrawRoidsInView(const Frustum& frustum, int width, int height, int depthBits, bool fIssueAsItGoes)
{
    if (m_pselection == nullptr)
        m_pselection = std::make_unique<RoidSelection>();
    RoidSelection& sel = *m_pselection;
    std::vector<RoidCandidate>& candidates = sel.candidates;
    std::vector<float>& depths = sel.depths;
    std::vector<int>& order = sel.order;
    std::vector<char>& fate = sel.fate;
    OcclusionGrid& grid = sel.grid;
    int& cFramesUntilTry = sel.cFramesUntilTry;
    candidates.clear();
    CollectContext collect = {&frustum, &candidates};
    const int cVisited = VisitSitesInView(frustum, CollectSiteInView, &collect);
    const size_t count = candidates.size();
    fate.assign(count, kToDraw);
    m_cRoidsHidden = 0;
    const bool fTry = m_fSkipHiddenRoids && count > 1 && cFramesUntilTry == 0;
    if (m_fSkipHiddenRoids && count > 1 && cFramesUntilTry > 0)
        --cFramesUntilTry;
    sel.fGridOfThisFrame = fTry;
    if (fTry) {
        grid.Start(m_pcamera->m_pos, m_pcamera->m_ptLookAt, m_pcamera->m_up, kFieldOfViewRadians, width, height,
                   kNearClipDistance, depthBits);
        depths.resize(count);
        order.resize(count);
        for (size_t i = 0; i < count; ++i) {
            depths[i] = grid.DepthOf(candidates[i].site);
            order[i] = static_cast<int>(i);
        }
        std::sort(order.begin(), order.end(), [&depths](int a, int b) { return depths[a] < depths[b]; });
        const TQ3Vector3D& eye = frustum.m_apt[Frustum::kEye];
        int cKept = 0;
        RoidHandOvers& handOvers = m_proidResources->GetHandOvers();
        if (fIssueAsItGoes)
            handOvers.StartOcclusionTest();
        for (const int i : order) {
            const RoidCandidate& candidate = candidates[i];
            const int size = candidate.proid->m_iSize;
            if (grid.IsHidden(candidate.site, m_proidResources->RadiusOfSize(size))) {
                fate[i] = kHidden;
                ++m_cRoidsHidden;
                continue;
            }
            const int level = m_proidResources->LevelOfDetail(DistSquared(eye, candidate.site));
            grid.AddConvexOccluder(candidate.site, m_proidResources->GetMesh(size, level));
            if (!fIssueAsItGoes)
                continue;
            // Drawn now, nearest first, so that the rasteriser's threads have
            // the nearest (the largest on screen) while the rest are tested.
            fate[i] = kDrawn;
            ++cKept;
            candidate.proid->Render(candidate.site, frustum);
            if (handOvers.AfterKept(cKept))
                Roid::RenderSoFar(*m_proidResources);
        }
        cFramesUntilTry = m_cRoidsHidden * kWorthwhileShare < static_cast<int>(count) ? kFramesBetweenTries : 0;
    }
    int cDrawn = 0;
    for (size_t i = 0; i < count; ++i)
        if (fate[i] == kDrawn || (fate[i] == kToDraw && candidates[i].proid->Render(candidates[i].site, frustum)))
            ++cDrawn;
    m_cRoidsDrawn = cDrawn;
    return cVisited;
}
