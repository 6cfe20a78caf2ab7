// SPDX-License-Identifier: MIT
#pragma once

#include "math/qmath.h"
#include "race/GhostPath.h"

#include <cstdint>
#include <vector>

// The par run's flown path shown ahead of the ship as beads: where the pilot
// went from the point of its path nearest the ship, on the leg the ship is
// flying, for the next kAheadSeconds of the pilot's clock, one bead every
// kBeadSpacing units. No GL: RacingLineRender.cpp draws the beads.
class RacingLine {
public:
    static constexpr double kAheadSeconds = 6.0;
    static constexpr float kBeadSpacing = 0.6f;
    static constexpr int kMaxBeads = 64;
    // The bead the edge cue points at is the first this far from the ship.
    static constexpr float kNextBeadDistance = 1.5f;

    // asplitMs: the pilot's clock at each of the eight gates.
    RacingLine(const GhostPath& path, const int64_t asplitMs[8]);

    // Picks the beads for a ship at shipPos that has touched cGates gates.
    void Update(const TQ3Vector3D& shipPos, int cGates);
    const std::vector<TQ3Vector3D>& GetBeads() const { return m_abead; }
    // Whether there is a bead to point at, and where.
    bool GetNextBead(TQ3Vector3D* ppos) const;

private:
    GhostPath m_path;
    int64_t m_asplitMs[8] = {};
    std::vector<TQ3Vector3D> m_abead;
    int m_iNextBead = -1;
};
