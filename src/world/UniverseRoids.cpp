// SPDX-License-Identifier: MIT
// Which asteroids in view the frame draws. Deep in the field nine of ten
// asteroids in view lie behind nearer ones, and a software rasteriser pays
// for every fragment of them. So the ones in view are taken nearest first
// against an OcclusionGrid of those already kept, and only the ones that
// could change a pixel are handed to Roid::Render, in the walk's own order,
// so that the picture is the one drawing all of them gives. No GL here.
#include "world/Universe.h"

#include <algorithm>
#include <vector>

#include "math/Constants.h"
#include "math/Plane.h"
#include "math/util.h"
#include "roids/Roid.h"
#include "world/Camera.h"
#include "world/OcclusionGrid.h"

namespace {

struct Candidate {
    Roid* proid;
    TQ3Vector3D site;
};

struct CollectContext {
    const Frustum* pfrustum;
    std::vector<Candidate>* pcandidates;
};

void CollectSiteInView(Roid* proid, const TQ3Vector3D& site, void* pcontext)
{
    CollectContext* pcollect = static_cast<CollectContext*>(pcontext);
    if (pcollect->pfrustum->IsPointInside(site))
        pcollect->pcandidates->push_back({proid, site});
}

// Kept from frame to frame so that a frame allocates nothing.
std::vector<Candidate> s_candidates;
std::vector<float> s_depths;
std::vector<int> s_order;
std::vector<char> s_hidden;
OcclusionGrid s_grid;
// Where few asteroids hide others (a view of the field's surface) the
// test costs more than it saves: after a test that left out fewer than one
// in kWorthwhileShare, the next kFramesBetweenTries frames draw all, which
// changes no pixel either.
const int kWorthwhileShare = 8;
const int kFramesBetweenTries = 7;
int s_cFramesUntilTry = 0;

} // namespace

int Universe::DrawRoidsInView(const Frustum& frustum, int width, int height, int depthBits)
{
    s_candidates.clear();
    CollectContext collect = {&frustum, &s_candidates};
    const int cVisited = VisitSitesInView(frustum, CollectSiteInView, &collect);
    const size_t count = s_candidates.size();
    s_hidden.assign(count, 0);
    m_cRoidsHidden = 0;
    const bool fTry = m_fSkipHiddenRoids && count > 1 && s_cFramesUntilTry == 0;
    if (m_fSkipHiddenRoids && count > 1 && s_cFramesUntilTry > 0)
        --s_cFramesUntilTry;
    if (fTry) {
        s_grid.Start(m_pcamera->m_pos, m_pcamera->m_ptLookAt, m_pcamera->m_up, kFieldOfViewRadians, width, height,
                     kNearClipDistance, depthBits);
        s_depths.resize(count);
        s_order.resize(count);
        for (size_t i = 0; i < count; ++i) {
            s_depths[i] = s_grid.DepthOf(s_candidates[i].site);
            s_order[i] = static_cast<int>(i);
        }
        std::sort(s_order.begin(), s_order.end(), [](int a, int b) { return s_depths[a] < s_depths[b]; });
        const TQ3Vector3D& eye = frustum.m_apt[Frustum::kEye];
        for (const int i : s_order) {
            const Candidate& candidate = s_candidates[i];
            const int size = candidate.proid->m_iSize;
            if (s_grid.IsHidden(candidate.site, m_proidResources->RadiusOfSize(size))) {
                s_hidden[i] = 1;
                ++m_cRoidsHidden;
                continue;
            }
            const int level = m_proidResources->LevelOfDetail(DistSquared(eye, candidate.site));
            s_grid.AddConvexOccluder(candidate.site, m_proidResources->GetMesh(size, level));
        }
        s_cFramesUntilTry = m_cRoidsHidden * kWorthwhileShare < static_cast<int>(count) ? kFramesBetweenTries : 0;
    }
    int cDrawn = 0;
    for (size_t i = 0; i < count; ++i)
        if (!s_hidden[i] && s_candidates[i].proid->Render(s_candidates[i].site, frustum))
            ++cDrawn;
    m_cRoidsDrawn = cDrawn;
    return cVisited;
}
