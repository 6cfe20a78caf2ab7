// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"
#include "race/GhostPath.h"

#include <cstdint>
#include <functional>
#include <vector>

// The par run's flown path shown ahead of the ship as beads: where the pilot
// went from the point of its path nearest the ship, on the leg the ship is
// flying, for the next kAheadSeconds of the pilot's clock, one bead every
// kBeadSpacing units. The line ends in the gate being flown for: beyond it
// the pilot's path leads on to the next gate, and a ship that passed the gate
// without touching it would be led away from it, round and round. No GL:
// RacingLineRender.cpp draws the beads.
class RacingLine {
public:
    static constexpr double kAheadSeconds = 6.0;
    static constexpr float kBeadSpacing = 0.6f;
    static constexpr int kMaxBeads = 64;
    // The bead the edge cue points at is the first this far from the ship.
    static constexpr float kNextBeadDistance = 1.5f;

    // A detour is cut out of the line where the path comes back within
    // this distance of where it was, by a straight hop...
    static constexpr float kLoopReach = 3.0f;
    // ...when the path between is longer than twice the hop and this much.
    static constexpr float kDetourExcess = 1.0f;
    // The hops tried from one point, at most.
    static constexpr int kMaxHopTries = 16;

    // asplitMs: the pilot's clock at each of the eight gates.
    RacingLine(const GhostPath& path, const int64_t asplitMs[8]);

    // Where the pilot circled, searching its way (round a gate deep in the
    // rocks, say), its path winds back on itself: a ship led along those
    // loops circles too. Cuts each out by a straight hop that fClear finds
    // free of rocks, on the same leg only, keeping the pilot's pace for the
    // beads' seconds ahead.
    using HopClear = std::function<bool(const TQ3Vector3D& from, const TQ3Vector3D& to)>;
    void EraseLoops(const HopClear& fClear);
    const GhostPath& GetPath() const { return m_path; }

    // Picks the beads for a ship at shipPos that has touched cGates gates,
    // the next of them standing at gate.
    void Update(const TQ3Vector3D& shipPos, int cGates, const TQ3Vector3D& gate);
    const std::vector<TQ3Vector3D>& GetBeads() const { return m_abead; }
    // Whether there is a bead to point at, and where: the first at least
    // kNextBeadDistance from the ship, or the last (in the gate) when all
    // are nearer.
    bool GetNextBead(TQ3Vector3D* ppos) const;

private:
    GhostPath m_path;
    int64_t m_asplitMs[8] = {};
    std::vector<TQ3Vector3D> m_abead;
    int m_iNextBead = -1;
};
