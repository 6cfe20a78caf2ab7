// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One point of a run's path: the ship's position at a race clock reading.
struct GhostPoint {
    int64_t ms = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// The path of a best run, for its ghost: positions at rising clock readings,
// about ten a second. Between points the ghost moves in a straight line.
class GhostPath {
public:
    static constexpr int64_t kStepMs = 100;
    // A cap far beyond any real race (over five hours), so that a hostile
    // record cannot make us hold an unbounded path.
    static constexpr size_t kMaxPoints = 200000;

    // Adds the position at the given clock (ms) when at least kStepMs have
    // passed since the last point; the first point is always taken.
    void Sample(int64_t ms, float x, float y, float z);
    // Adds a point as stored; false (nothing added) when it would not rise
    // in time, is not a number, or the path is full.
    bool Append(const GhostPoint& point);

    // The position at a race clock in seconds: interpolated between the
    // points around it, the first before it, the last after the end. False
    // when there are no points.
    bool PositionAt(double seconds, float* px, float* py, float* pz) const;

    // The clock (ms) where the path comes nearest to (x, y, z), searched
    // from *pcursor (a point index the caller keeps, 0 at first) a little
    // back and some way on, since a racer moves forward along it. -1 when
    // there are no points.
    int64_t NearestTime(float x, float y, float z, size_t* pcursor) const;

    const std::vector<GhostPoint>& Points() const { return m_apoint; }
    bool IsEmpty() const { return m_apoint.empty(); }

private:
    std::vector<GhostPoint> m_apoint;
    mutable size_t m_iCursor = 0; // the clock mostly moves forward a little
};
