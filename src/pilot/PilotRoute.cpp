// SPDX-License-Identifier: MIT
// The pilot's plan: a weighted A* search over a half-unit grid between
// consecutive gates, kept away from the asteroids, then straightened.
#include "pilot/PilotRoute.h"

#include "math/util.h"
#include "pilot/PilotField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_map>

namespace {

const float kGridStep = 0.5f;
// The clearance below which a grid point is not used, and the one below
// which a point costs more the nearer it is: the flown line strays from the
// plan, so the plan keeps some room where it can.
const float kMinClearance = 0.06f;
const float kComfortClearance = 0.5f;
const float kCrowdingCost = 4.0f;
// Greed of the search: paths at most this much longer than the best, found
// far faster in open space.
const float kHeuristicWeight = 1.3f;
// How far from the box around a leg's ends the search may wander, and how
// many points it may settle before the leg is left straight.
const int kLegPadding = 24; // grid steps
const size_t kMaxSettled = 1500000;
// Straightened stretches keep this margin, and are at most this long.
const float kStraightMargin = 0.12f;
const int kMaxStraightPoints = 120;

struct GridPoint {
    int x, y, z;
};

uint64_t Key(int x, int y, int z)
{
    const uint64_t mask = (uint64_t(1) << 21) - 1;
    return ((uint64_t(x) & mask) << 42) | ((uint64_t(y) & mask) << 21) | (uint64_t(z) & mask);
}

TQ3Vector3D ToWorld(const GridPoint& g) { return {g.x * kGridStep, g.y * kGridStep, g.z * kGridStep}; }

GridPoint ToGrid(const TQ3Vector3D& p)
{
    return {(int)std::lround(p.x / kGridStep), (int)std::lround(p.y / kGridStep), (int)std::lround(p.z / kGridStep)};
}

struct Node {
    float g = 0.0f;
    float clearance = 0.0f;
    uint64_t parent = 0;
    GridPoint at = {0, 0, 0};
    bool fClosed = false;
};

struct Open {
    float f;
    uint64_t key;
    bool operator<(const Open& other) const { return f > other.f; }
};

// One leg's grid path from a to b (both included), or false.
bool SearchLeg(const PilotField& field, const TQ3Vector3D& a, const TQ3Vector3D& b, std::vector<TQ3Vector3D>* ppath)
{
    const GridPoint start = ToGrid(a), goal = ToGrid(b);
    const int lo[3] = {std::min(start.x, goal.x) - kLegPadding, std::min(start.y, goal.y) - kLegPadding,
                       std::min(start.z, goal.z) - kLegPadding};
    const int hi[3] = {std::max(start.x, goal.x) + kLegPadding, std::max(start.y, goal.y) + kLegPadding,
                       std::max(start.z, goal.z) + kLegPadding};
    const TQ3Vector3D goalPos = ToWorld(goal);
    auto heuristic = [&](const GridPoint& g) { return kHeuristicWeight * std::sqrt(DistSquared(ToWorld(g), goalPos)); };

    std::unordered_map<uint64_t, Node> nodes;
    nodes.reserve(1 << 16);
    std::priority_queue<Open> open;
    const uint64_t startKey = Key(start.x, start.y, start.z), goalKey = Key(goal.x, goal.y, goal.z);
    Node& first = nodes[startKey];
    first.at = start;
    first.parent = startKey;
    first.clearance = kComfortClearance;
    open.push({heuristic(start), startKey});
    size_t settled = 0;
    bool fFound = false;
    while (!open.empty() && settled < kMaxSettled) {
        const Open top = open.top();
        open.pop();
        Node& node = nodes[top.key];
        if (node.fClosed)
            continue;
        node.fClosed = true;
        ++settled;
        if (top.key == goalKey) {
            fFound = true;
            break;
        }
        const GridPoint at = node.at;
        const float g = node.g;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    if (dx == 0 && dy == 0 && dz == 0)
                        continue;
                    const GridPoint next = {at.x + dx, at.y + dy, at.z + dz};
                    if (next.x < lo[0] || next.y < lo[1] || next.z < lo[2] || next.x > hi[0] || next.y > hi[1] ||
                        next.z > hi[2])
                        continue;
                    const uint64_t key = Key(next.x, next.y, next.z);
                    auto found = nodes.find(key);
                    const bool fNew = found == nodes.end();
                    if (!fNew && found->second.fClosed)
                        continue;
                    float clearance;
                    if (fNew) {
                        clearance =
                            key == goalKey ? kComfortClearance : field.Clearance(ToWorld(next), kComfortClearance);
                    } else {
                        clearance = found->second.clearance;
                    }
                    if (clearance < kMinClearance) {
                        if (fNew) {
                            Node& blocked = nodes[key];
                            blocked.at = next;
                            blocked.clearance = clearance;
                            blocked.fClosed = true;
                        }
                        continue;
                    }
                    const float length = kGridStep * std::sqrt(float(dx * dx + dy * dy + dz * dz));
                    const float crowding = 1.0f + kCrowdingCost * (kComfortClearance - clearance) / kComfortClearance;
                    const float gNext = g + length * crowding;
                    Node& target = fNew ? nodes[key] : found->second;
                    if (fNew || gNext < target.g) {
                        target.at = next;
                        target.clearance = clearance;
                        target.g = gNext;
                        target.parent = top.key;
                        open.push({gNext + heuristic(next), key});
                    }
                }
    }
    if (!fFound)
        return false;
    std::vector<TQ3Vector3D> reversed;
    for (uint64_t key = goalKey;; key = nodes[key].parent) {
        reversed.push_back(ToWorld(nodes[key].at));
        if (key == startKey)
            break;
    }
    reversed.front() = b;
    reversed.back() = a;
    ppath->assign(reversed.rbegin(), reversed.rend());
    return true;
}

// Drops the points a straight, clear stretch can skip.
void Straighten(const PilotField& field, std::vector<TQ3Vector3D>* ppath)
{
    const std::vector<TQ3Vector3D>& path = *ppath;
    std::vector<TQ3Vector3D> kept;
    size_t i = 0;
    kept.push_back(path[0]);
    while (i + 1 < path.size()) {
        size_t j = i + 1;
        while (j + 1 < path.size() && j + 1 - i <= size_t(kMaxStraightPoints) &&
               field.IsSegmentClear(path[i], path[j + 1], kStraightMargin))
            ++j;
        kept.push_back(path[j]);
        i = j;
    }
    *ppath = std::move(kept);
}

// Appends the stretch to the route as points at most half a unit apart.
void AppendDense(const std::vector<TQ3Vector3D>& corners, PilotRoute* proute)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        const TQ3Vector3D& to = corners[i];
        if (proute->apt.empty()) {
            proute->apt.push_back(to);
            proute->aArc.push_back(0.0f);
            continue;
        }
        const TQ3Vector3D from = proute->apt.back();
        const float length = std::sqrt(DistSquared(from, to));
        const int steps = std::max(1, (int)std::ceil(length / kGridStep));
        for (int k = 1; k <= steps; ++k) {
            const float t = (float)k / (float)steps;
            proute->apt.push_back(
                {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t});
            proute->aArc.push_back(proute->aArc.back() + length / (float)steps);
        }
    }
}

} // namespace

int PilotRoute::NearestPoint(const TQ3Vector3D& p, int iHint) const
{
    const int count = (int)apt.size();
    const int first = std::max(0, iHint - 8);
    const int last = std::min(count - 1, iHint + 80);
    int best = std::clamp(iHint, 0, count - 1);
    float bestDistance = DistSquared(p, apt[size_t(best)]);
    for (int i = first; i <= last; ++i) {
        const float d = DistSquared(p, apt[size_t(i)]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

TQ3Vector3D PilotRoute::PointAtArc(float s) const
{
    auto it = std::lower_bound(aArc.begin(), aArc.end(), s);
    if (it == aArc.end())
        return apt.back();
    return apt[size_t(it - aArc.begin())];
}

namespace {

// A leg's corners: searched, then straightened (straight when no search
// finds a way).
std::vector<TQ3Vector3D> PlanLeg(const PilotField& field, const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    std::vector<TQ3Vector3D> path;
    if (SearchLeg(field, a, b, &path))
        Straighten(field, &path);
    else
        path = {a, b};
    return path;
}

} // namespace

// The grid point near p that the ship can reach straight from p and that
// has the most room; p itself when none does. The way there is judged by the
// world's own test with no margin: a ship wedged against a rock has none to
// spare, and in a dense pocket the nearest roomy point may be a step and a
// half away.
TQ3Vector3D EscapePoint(const PilotField& field, const TQ3Vector3D& p)
{
    const int kReach = 3; // grid steps each way
    const GridPoint centre = ToGrid(p);
    TQ3Vector3D best = p;
    float bestRoom = kMinClearance;
    for (int dx = -kReach; dx <= kReach; ++dx)
        for (int dy = -kReach; dy <= kReach; ++dy)
            for (int dz = -kReach; dz <= kReach; ++dz) {
                const TQ3Vector3D candidate = ToWorld(GridPoint{centre.x + dx, centre.y + dy, centre.z + dz});
                const float room = field.Clearance(candidate, kComfortClearance);
                if (room > bestRoom && field.IsSegmentClear(p, candidate, 0.0f)) {
                    bestRoom = room;
                    best = candidate;
                }
            }
    return best;
}

void ReplanToGate(const PilotField& field, const TQ3Vector3D& p, int iGate, PilotRoute* proute)
{
    const int gatePoint = proute->aiGatePoint[size_t(iGate)];
    PilotRoute old = std::move(*proute);
    *proute = PilotRoute();
    const TQ3Vector3D escape = EscapePoint(field, p);
    std::vector<TQ3Vector3D> leg = PlanLeg(field, escape, old.apt[size_t(gatePoint)]);
    leg.insert(leg.begin(), p);
    AppendDense(leg, proute);
    const int shift = (int)proute->apt.size() - 1 - gatePoint;
    for (size_t i = size_t(gatePoint) + 1; i < old.apt.size(); ++i) {
        proute->aArc.push_back(proute->aArc.back() + (old.aArc[i] - old.aArc[i - 1]));
        proute->apt.push_back(old.apt[i]);
    }
    for (size_t g = 0; g < old.aiGatePoint.size(); ++g)
        proute->aiGatePoint.push_back(int(g) < iGate ? 0 : old.aiGatePoint[g] + shift);
}

void PlanPilotRoute(const PilotField& field, const TQ3Vector3D* apt, int count, PilotRoute* proute)
{
    proute->apt.clear();
    proute->aArc.clear();
    proute->aiGatePoint.clear();
    for (int leg = 0; leg + 1 < count; ++leg) {
        std::vector<TQ3Vector3D> path = PlanLeg(field, apt[leg], apt[leg + 1]);
        if (leg > 0)
            path.erase(path.begin()); // the gate already ends the route
        AppendDense(path, proute);
        proute->aiGatePoint.push_back((int)proute->apt.size() - 1);
    }
}
