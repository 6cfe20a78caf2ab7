// SPDX-License-Identifier: MIT
#include "world/Universe.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "math/util.h"
#include "race/GhostPath.h"
#include "roids/Roid.h"
#include "settings/GameSettings.h"
#include "settings/SettingKeys.h"
#include "world/Camera.h"
#include "world/Cockpit.h"
#include "world/DangerWarning.h"
#include "world/RacingLine.h"
#include "world/SpaceDust.h"
#include "world/GateMarker.h"
#include "world/RoidSelection.h"
#include "world/Waypoint.h"
#include "world/WorldSounds.h"

namespace {

const int kLastWaypoint = Universe::kWaypointCount - 1;
const TQ3Vector3D kShipStart = {-10.0f, -10.0f, -10.0f};
const TQ3Vector3D kFinishedGatePos = {100.5f, 100.5f, 100.5f};

// A long step is foreseen as pieces of at most this length, each with its
// own small site box, so the work grows with the length, not its cube.
const double kMaxPieceLength = 1.0;
// Steps beyond this (days of frame time at top speed) are refused rather than
// foreseen piece by piece, which would take too long.
const double kMaxForeseenStep = 65536.0;
// Beyond this the lattice coordinates no longer fit an int.
const float kMaxFieldCoord = 1.0e9f;

bool IsUsableCoord(const TQ3Vector3D& v)
{
    return std::fabs(v.x) < kMaxFieldCoord && std::fabs(v.y) < kMaxFieldCoord &&
           std::fabs(v.z) < kMaxFieldCoord; // false for NaN too
}

int SiteIndex(int c) { return c & (Universe::kBlockSize - 1); }

} // namespace

Universe::Universe(uint32_t seed)
    : m_random(seed)
{
    m_pcamera = std::make_unique<Camera>(this);
    m_pcamera->Body::MoveTo(kShipStart);
    m_pcamera->TurnToFace(0.0f, 0.0f, 0.0f);
    m_pcamera->SetMinMaxVelocity(GameSettings::GetFloatParam(SettingKey::kPlayerMinSpeed),
                                 GameSettings::GetFloatParam(SettingKey::kPlayerMaxSpeed));
    m_pcamera->SetMaxAcceleration(GameSettings::GetFloatParam(SettingKey::kPlayerMaxAccel));
    m_pcamera->SetMaxRotation(GameSettings::GetFloatParam(SettingKey::kPlayerRotationsPerSecond));

    const float densityEdge = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityEdge);
    const float densityCenter = GameSettings::GetFloatParam(SettingKey::kAsteroidsDensityCenter);
    const float maxR = GameSettings::GetFloatParam(SettingKey::kAsteroidsMaxR);
    m_collideMargin = maxR - m_pcamera->m_radius;
    m_fMouseInvert = GameSettings::GetIntParam(SettingKey::kMouseInvert) != 0;
    m_fShipLight = GameSettings::GetIntParam(SettingKey::kShipLight) != 0;

    m_proidResources = std::make_unique<RoidResources>();
    Roid::ReadSettings(*m_proidResources);
    FillField(densityEdge, densityCenter);

    m_fogStart = GameSettings::GetFloatParam(SettingKey::kFogStart);
    m_fogEndLow = GameSettings::GetFloatParam(SettingKey::kFogEndLow);
    m_fogEndHigh = GameSettings::GetFloatParam(SettingKey::kFogEndHigh);

    RandomizeWaypoints();
    m_pwaypoint = std::make_unique<Waypoint>(this);
    ActivateWaypoint(0);

    CreateGuides();
    m_pcockpit = std::make_unique<Cockpit>(*this);
}

Universe::~Universe()
{
    if (m_releaseDrawing != nullptr)
        m_releaseDrawing(*this);
}

int Universe::CoordToDensity(int c) { return std::min(c / kBlockSize, kLayerCount - 1); }

// --- The field ---

Roid* Universe::RoidAtSite(int x, int y, int z) const
{
    const int depth = std::min(x, std::min(y, z));
    if (depth < 0)
        return nullptr;
    return m_aproid[SiteIndex(x)][SiteIndex(y)][SiteIndex(z)][CoordToDensity(depth)].get();
}

Roid* Universe::GetFieldSlot(int x, int y, int z, int layer) const { return m_aproid[x][y][z][layer].get(); }

Roid* Universe::SetFieldSlot(int x, int y, int z, int layer, std::unique_ptr<Roid> proid)
{
    std::unique_ptr<Roid>& slot = m_aproid[x][y][z][layer];
    if (slot != nullptr)
        --m_cRoids;
    slot = std::move(proid);
    if (slot != nullptr) {
        slot->MoveTo((float)x, (float)y, (float)z);
        ++m_cRoids;
    }
    return slot.get();
}

void Universe::ClearField()
{
    for (int layer = 0; layer < kLayerCount; ++layer)
        for (int x = 0; x < kBlockSize; ++x)
            for (int y = 0; y < kBlockSize; ++y)
                for (int z = 0; z < kBlockSize; ++z)
                    m_aproid[x][y][z][layer].reset();
    m_cRoids = 0;
}

void Universe::FillField(float densityEdge, float densityCenter)
{
    ClearField();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        const float p = densityEdge + ((float)layer * (densityCenter - densityEdge)) / 7.0f;
        for (int x = 0; x < kBlockSize; ++x)
            for (int y = 0; y < kBlockSize; ++y)
                for (int z = 0; z < kBlockSize; ++z) {
                    // A number is drawn for every slot, but each asteroid
                    // placed draws its size from the same sequence, so what
                    // follows (sizes, the course) depends on the densities.
                    const float r = Rand(m_random);
                    if (p >= r && p > 0.0f)
                        SetFieldSlot(x, y, z, layer, std::make_unique<Roid>(this));
                }
    }
}

// --- Collision foresight ---

bool Universe::SegmentCollides(const TQ3Vector3D& pieceFrom, const TQ3Vector3D& pieceTo, const TQ3Vector3D& to,
                               float radius, double travelled, TQ3Vector3D* phitPoint, float* pbest)
{
    TQ3Vector3D ahead;
    Vector3D_Subtract(&to, &pieceFrom, &ahead);

    // Per axis from the smaller end minus the margin to the larger end plus
    // the margin, whichever way the piece runs.
    const float afrom[3] = {pieceFrom.x, pieceFrom.y, pieceFrom.z};
    const float ato[3] = {pieceTo.x, pieceTo.y, pieceTo.z};
    int lower[3], upper[3];
    for (int axis = 0; axis < 3; ++axis) {
        lower[axis] = (int)std::floor(std::min(afrom[axis], ato[axis]) - m_collideMargin);
        upper[axis] = (int)std::ceil(std::max(afrom[axis], ato[axis]) + m_collideMargin);
        if (upper[axis] < 0)
            return false; // the whole box lies off the field
        lower[axis] = std::max(lower[axis], 0);
    }

    bool fFound = false;
    for (int x = lower[0]; x <= upper[0]; ++x)
        for (int y = lower[1]; y <= upper[1]; ++y)
            for (int z = lower[2]; z <= upper[2]; ++z) {
                Roid* proid = RoidAtSite(x, y, z);
                if (proid == nullptr)
                    continue;
                proid->MoveTo((float)x, (float)y, (float)z);
                TQ3Vector3D contact;
                TQ3Vector3D toCentre;
                Vector3D_Subtract(&proid->m_pos, &pieceFrom, &toCentre);
                const float reach = radius + proid->m_radius;
                if (Vector3D_GetLengthSquared(&toCentre) <= reach * reach) {
                    // Already touching (a step may end a rounding error
                    // inside): going deeper is a contact right here, moving
                    // off is free. Searching for the exit point instead would
                    // let the mover pass through the asteroid.
                    if (!(Vector3D_Dot(&toCentre, &ahead) > 0.0f))
                        continue;
                    contact = pieceFrom;
                } else {
                    // Asked from the piece's own start: from far back along a
                    // long step the float test loses the precision it needs.
                    float distance;
                    if (!proid->ComputePathIntersection(pieceFrom, to, radius, &contact, &distance))
                        continue;
                }
                TQ3Vector3D offset;
                Vector3D_Subtract(&pieceFrom, &contact, &offset);
                float dsq = Vector3D_GetLengthSquared(&offset);
                if (travelled > 0.0) {
                    const double along = travelled + std::sqrt((double)dsq);
                    dsq = (float)(along * along);
                }
                if (dsq < *pbest) {
                    *pbest = dsq;
                    *phitPoint = contact;
                    fFound = true;
                }
            }
    return fFound;
}

bool Universe::WillPathCollide(const TQ3Vector3D& from, const TQ3Vector3D& to, float radius, TQ3Vector3D* phitPoint,
                               float* phitFraction)
{
    TQ3Vector3D step;
    Vector3D_Subtract(&to, &from, &step);
    const double stepLength = std::sqrt((double)step.x * step.x + (double)step.y * step.y + (double)step.z * step.z);

    // A step that cannot be foreseen (no usable numbers, or far too long to
    // search) is refused, so nothing is ever passed through unseen.
    if (!IsUsableCoord(from) || !IsUsableCoord(to)) {
        *phitFraction = 0.0f;
        return true;
    }
    if (m_cRoids == 0)
        return false;
    if (stepLength > kMaxForeseenStep) {
        *phitFraction = 0.0f;
        return true;
    }

    // best: squared distance from `from` to the nearest contact so far.
    float best = std::numeric_limits<float>::infinity();
    const int pieces = std::max(1, (int)std::ceil(stepLength / kMaxPieceLength));
    TQ3Vector3D pieceFrom = from;
    for (int i = 1; i <= pieces; ++i) {
        TQ3Vector3D pieceTo;
        if (i == pieces) {
            pieceTo = to;
        } else {
            Vector3D_Scale(&step, (float)((double)i / pieces), &pieceTo);
            Vector3D_Add(&from, &pieceTo, &pieceTo);
        }
        const double travelled = stepLength * (i - 1) / pieces;
        SegmentCollides(pieceFrom, pieceTo, to, radius, travelled, phitPoint, &best);
        // Any contact not found yet lies beyond this piece, so one nearer
        // than the piece's end is the nearest of the step.
        const double covered = stepLength * i / pieces;
        if (i < pieces && (double)best < covered * covered)
            break;
        pieceFrom = pieceTo;
    }

    if (!(best <= std::numeric_limits<float>::max()))
        return false;
    if (Vector3D_GetLengthSquared(&step) > best) {
        *phitFraction = 0.0f;
        return true;
    }
    return false;
}

// --- Tick and steering ---

void Universe::Tick(double dt)
{
    // A clock that jumps back or yields no number moves nothing.
    if (!(dt >= 0.0) || !std::isfinite(dt))
        dt = 0.0;

    m_fStepRefused = false;
    bool fFinishing = false;
    if (!m_fPaused) {
        m_fStepRefused = m_pcamera->Tick(dt);
        m_pwaypoint->Tick(dt);
        if (m_pwaypoint->SphereIntersects(m_pcamera->m_pos, m_pcamera->m_radius)) {
            GateTouched(m_iWaypoint);
            if (m_iWaypoint >= kLastWaypoint) {
                m_pwaypoint->SetPos(kFinishedGatePos);
                fFinishing = true;
                m_fFinishUntaken = true;
            } else {
                ActivateWaypoint(m_iWaypoint + 1);
            }
        }
        m_timeElapsed += dt;
    }
    // The race is over: no warning starts on the tick that ends it.
    TickGuides(dt, !fFinishing);
    // A zero step has no rate; the last one stands.
    if (dt > 0.0)
        m_fps = (float)(1.0 / dt);
    UpdateGhostGap();
    m_pcockpit->Tick(dt);
}

void Universe::PlayerWantsToGo(float vpct) { m_pcamera->SetTargetVPct(vpct); }

void Universe::PlayerWantsToTurn(float dx, float dy)
{
    TQ3Vector3D v = {dx, m_fMouseInvert ? -dy : dy, 0.0f};
    const float len = std::sqrt(dx * dx + dy * dy);
    if (FltIsCloseTo(len, 0.0f)) {
        m_pcamera->SetRotationRate(TQ3Vector3D{0.0f, 0.0f, 0.0f}, 0.0f);
        return;
    }
    Vector3D_Normalize(&v, &v);
    Q3Vector3D_TransformQuaternion(&v, &m_pcamera->m_rotation, &v);
    TQ3Vector3D facing, axis;
    Vector3D_Subtract(&m_pcamera->m_ptLookAt, &m_pcamera->m_pos, &facing);
    Vector3D_Cross(&facing, &v, &axis);
    m_pcamera->SetRotationRate(axis, len);
}

// --- The course ---

void Universe::RandomizeWaypoints()
{
    m_aptWaypoint[0] = {-3.5f, -3.5f, -5.5f};
    m_aptWaypoint[6] = {108.5f, 108.5f, 108.5f};
    m_aptWaypoint[7] = {14.5f, 14.5f, 14.5f};

    // Each intermediate waypoint is pulled halfway toward a different
    // coordinate plane than the one before.
    int s = RandRange(m_random, 0, 2);
    for (int k = 1; k <= 5; ++k) {
        s = (s + RandRange(m_random, 1, 2)) % 3;
        const float e = 18.0f * k + 0.5f;
        const float h = 9.0f * k + 0.5f;
        if (s == 0)
            m_aptWaypoint[k] = {e, e, h};
        else if (s == 1)
            m_aptWaypoint[k] = {h, e, e};
        else
            m_aptWaypoint[k] = {e, h, e};
    }
}

void Universe::ActivateWaypoint(int n)
{
    if (n < 0 || n > kLastWaypoint)
        return;
    if (n >= 1)
        PlayWorldSound(WorldSound::kAttention);
    if (m_iWaypoint < kLastWaypoint) {
        m_iWaypoint = n;
        m_pwaypoint->SetPos(m_aptWaypoint[n]);
    }
}
