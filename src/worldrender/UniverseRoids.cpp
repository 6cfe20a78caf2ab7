// SPDX-License-Identifier: MIT
// Which asteroids in view the frame draws. Deep in the field nine of ten
// asteroids in view lie behind nearer ones, and a software rasteriser pays
// for every fragment of them. So the ones in view are taken nearest first
// against an OcclusionGrid of those already kept, and only the ones that
// could change a pixel are handed to Roid::Render, so that the picture is
// the one drawing all of them gives. The only GL here is handing the batch
// so far to the rasteriser while the test goes on.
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
enum Fate : char { kToDraw, kHidden, kDrawn };
std::vector<float> s_depths;
std::vector<int> s_order;
std::vector<char> s_fate; // of each candidate, a Fate
OcclusionGrid s_grid;
// Where few asteroids hide others (a view of the field's surface) the
// test costs more than it saves: after a test that left out fewer than one
// in kWorthwhileShare, the next kFramesBetweenTries frames draw all, which
// changes no pixel either.
const int kWorthwhileShare = 8;
const int kFramesBetweenTries = 7;
int s_cFramesUntilTry = 0;
// The kept asteroids are handed to the rasteriser after this many, then
// after three times as many: the frame has two hand-overs (Roid::RenderSoFar),
// and these two give deep views as much as the earlier four after 32, 64,
// 128 and 256.
const int kFirstIssuedBatch = 64;
const int kIssuedBatchGrowth = 3;

} // namespace

int Universe::DrawRoidsInView(const Frustum& frustum, int width, int height, int depthBits, bool fIssueAsItGoes)
{
    s_candidates.clear();
    CollectContext collect = {&frustum, &s_candidates};
    const int cVisited = VisitSitesInView(frustum, CollectSiteInView, &collect);
    const size_t count = s_candidates.size();
    s_fate.assign(count, kToDraw);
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
        int cKept = 0;
        int cKeptAtNextIssue = kFirstIssuedBatch;
        for (const int i : s_order) {
            const Candidate& candidate = s_candidates[i];
            const int size = candidate.proid->m_iSize;
            if (s_grid.IsHidden(candidate.site, m_proidResources->RadiusOfSize(size))) {
                s_fate[i] = kHidden;
                ++m_cRoidsHidden;
                continue;
            }
            const int level = m_proidResources->LevelOfDetail(DistSquared(eye, candidate.site));
            s_grid.AddConvexOccluder(candidate.site, m_proidResources->GetMesh(size, level));
            if (!fIssueAsItGoes)
                continue;
            // Drawn now, nearest first, so that the rasteriser's threads have
            // the nearest (the largest on screen) while the rest are tested.
            s_fate[i] = kDrawn;
            ++cKept;
            candidate.proid->Render(candidate.site, frustum);
            if (cKept == cKeptAtNextIssue) {
                Roid::RenderSoFar(*m_proidResources);
                cKeptAtNextIssue *= kIssuedBatchGrowth;
            }
        }
        s_cFramesUntilTry = m_cRoidsHidden * kWorthwhileShare < static_cast<int>(count) ? kFramesBetweenTries : 0;
    }
    int cDrawn = 0;
    for (size_t i = 0; i < count; ++i)
        if (s_fate[i] == kDrawn ||
            (s_fate[i] == kToDraw && s_candidates[i].proid->Render(s_candidates[i].site, frustum)))
            ++cDrawn;
    m_cRoidsDrawn = cDrawn;
    return cVisited;
}
