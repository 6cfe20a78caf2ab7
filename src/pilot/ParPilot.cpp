// SPDX-License-Identifier: MIT
// The par pilot's flight. Every tenth of a second it tries a set of steering
// choices on a copy of the ship's motion a few seconds ahead (a steady turn
// for a moment, then following its planned line) at the throttle it has and
// a fifth either way, and keeps the one that gets furthest along the line
// without coming near an asteroid. Between those choices it hands the world
// exactly what a player's pointer and keys would.
#include "pilot/ParPilot.h"

#include "world/Throttle.h"
#include "pilot/ReplayDriver.h"
#include "math/Constants.h"
#include "math/util.h"
#include "pilot/PilotField.h"
#include "pilot/PilotRoute.h"
#include "sys/Host.h"
#include "race/FieldSettings.h"
#include "race/RaceTime.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsTable.h"
#include "world/Camera.h"
#include "world/Universe.h"
#include "world/Waypoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const TQ3Vector3D kForward = {0.0f, 0.0f, -1.0f};

// Planning: how often, how far ahead, in what steps.
const int kDecisionTicks = 8;
const float kHorizonSeconds = 3.0f;
const float kSimStep = 0.1f;
const float kSteadyTurnSeconds = 0.5f; // a choice's steady turn, before it follows the line
// The room the flight keeps from the asteroids, beyond the foresight's own.
const float kFlightMargin = 0.08f;
// A gate counts a little inside its real reach, so a planned touch is a real one.
const float kGateReach = Waypoint::kRadius + 0.05f;
// How a flown line is judged: distance along the plan, less so much per unit
// off it and per radian of heading off it at the end.
const float kOffLineCost = 1.5f;
const float kHeadingCost = 1.0f;
const float kRefusalCost = 1.0f; // per unit of speed
const float kStallCost = 1.5f;
const float kStallDistance = 0.3f;
const float kCrowdingCost = 3.0f;
const float kFinishScore = 1.0e5f;
// Following the line: aim this far ahead (seconds of flight, within bounds)
// and turn onto it within about this long.
const float kAimSeconds = 0.9f;
const float kAimMin = 1.2f, kAimMax = 4.5f;
const float kTurnSeconds = 0.35f;
// Slow enough to turn where it stands before going on, and headed well enough to go.
const float kAlignSpeed = 0.5f;
const float kAlignedAngle = 0.15f;
// Stuck: less than this far along the line in this many ticks.
const float kStuckProgress = 1.0f;
const uint64_t kStuckTicks = 240;
// Backing off a rock it is pinned against: the ship counts as touching
// within kTouching of a rock's reach, turns where it stands until it heads
// within kEscapeAligned of the way out, then creeps off at the lowest
// throttle until it has kEscapeRoom (or gives it up after kEscapeTicks).
const float kTouching = 0.02f;
const float kEscapeAligned = 0.05f;
const float kEscapeRoom = 0.15f;
const uint64_t kEscapeTicks = 600;

struct ShipLimits {
    float maxSpeed, minSpeed, maxAccel, maxRotation, radius;
};

struct SimShip {
    TQ3Vector3D pos;
    TQ3Quaternion rot;
    float speed;
};

// What a player's pointer can ask for: each component within the pointer's
// range at the default sensitivity, nothing inside the default dead zone.
struct PointerRange {
    float limit = 1.0f;
    float deadZone = 0.05f;
    PointerRange()
    {
        if (const SettingDefault* psensitivity = FindSettingDefault(SettingKey::kMouseSensitivity))
            limit = psensitivity->flValue;
        if (const SettingDefault* pdead = FindSettingDefault(SettingKey::kMouseDeadCenterPct))
            deadZone = pdead->flValue;
    }
    void Apply(float* px, float* py) const
    {
        // Beyond the range the direction is kept, as at the view's corner.
        const float most = std::max(std::fabs(*px), std::fabs(*py));
        if (most > limit) {
            *px *= limit / most;
            *py *= limit / most;
        }
        if (std::fabs(*px) <= deadZone)
            *px = 0.0f;
        if (std::fabs(*py) <= deadZone)
            *py = 0.0f;
    }
};

TQ3Vector3D Facing(const TQ3Quaternion& rot)
{
    TQ3Vector3D facing;
    Q3Vector3D_TransformQuaternion(&kForward, &rot, &facing);
    Vector3D_Normalize(&facing, &facing);
    return facing;
}

// The turn a demand gives, as the world works it out (Universe::PlayerWantsToTurn
// with Camera::SetRotationRate, then Body::SetRotation).
void Turn(TQ3Quaternion* prot, float tx, float ty, float angleScale, const ShipLimits& limits)
{
    const float len = std::sqrt(tx * tx + ty * ty);
    if (FltIsCloseTo(len, 0.0f))
        return;
    TQ3Vector3D v = {tx / len, ty / len, 0.0f};
    Q3Vector3D_TransformQuaternion(&v, prot, &v);
    const TQ3Vector3D facing = Facing(*prot);
    TQ3Vector3D axis;
    Vector3D_Cross(&facing, &v, &axis);
    const float rate = (float)(2.0 * kPiFloat * (double)(len * limits.maxRotation));
    TQ3Quaternion increment;
    Q3Quaternion_SetRotateAboutAxis(&increment, &axis, rate * angleScale);
    Q3Quaternion_Multiply(prot, &increment, prot);
    Q3Quaternion_Normalize(prot, prot);
}

void SimStep(SimShip* pship, float tx, float ty, float throttle, float dt, const ShipLimits& limits)
{
    Turn(&pship->rot, tx, ty, dt, limits);
    const float target = throttle * limits.maxSpeed;
    const float accel = target > pship->speed ? limits.maxAccel : (pship->speed > target ? -limits.maxAccel : 0.0f);
    pship->speed = std::clamp(pship->speed + accel * dt, limits.minSpeed, limits.maxSpeed);
    const TQ3Vector3D facing = Facing(pship->rot);
    pship->pos.x += facing.x * pship->speed * dt;
    pship->pos.y += facing.y * pship->speed * dt;
    pship->pos.z += facing.z * pship->speed * dt;
}

float PointSegmentDistanceSquared(const TQ3Vector3D& p, const TQ3Vector3D& a, const TQ3Vector3D& b)
{
    TQ3Vector3D ab, ap;
    Vector3D_Subtract(&b, &a, &ab);
    Vector3D_Subtract(&p, &a, &ap);
    const float lengthSquared = Vector3D_GetLengthSquared(&ab);
    const float t = lengthSquared > 0.0f ? std::clamp(Vector3D_Dot(&ap, &ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const TQ3Vector3D nearest = {a.x + ab.x * t, a.y + ab.y * t, a.z + ab.z * t};
    return DistSquared(p, nearest);
}

struct Choice {
    bool fSteady = false; // a steady turn first, then the line; else the line throughout
    bool fAlign = false;  // the throttle stays shut until the ship heads along the line
    bool fEscape = false; // backing off a rock: the demand is worked out each tick
    float tx = 0.0f, ty = 0.0f;
    float throttle = 0.0f;
};

class Flight {
public:
    Flight(const PilotField& field, const PilotRoute& route, const TQ3Vector3D* aptGate, const ShipLimits& limits)
        : m_field(field),
          m_route(route),
          m_aptGate(aptGate),
          m_limits(limits)
    {}

    // The demand that turns the ship onto its line, ahead of where it is.
    // Returns the angle between the ship's heading and the aim.
    // It aims no further than the gate it has yet to touch.
    float FollowLine(const SimShip& ship, int iGate, int iPoint, float* ptx, float* pty) const
    {
        const float aim = std::clamp(ship.speed * kAimSeconds, kAimMin, kAimMax);
        float arc = m_route.aArc[size_t(iPoint)] + aim;
        if (iGate < Universe::kWaypointCount)
            arc = std::min(arc, m_route.aArc[size_t(m_route.aiGatePoint[size_t(iGate)])]);
        return SteerTo(ship, m_route.PointAtArc(arc), ptx, pty);
    }

    // The demand that turns the ship toward target; returns the angle off it.
    float SteerTo(const SimShip& ship, const TQ3Vector3D& target, float* ptx, float* pty) const
    {
        TQ3Vector3D want;
        Vector3D_Subtract(&target, &ship.pos, &want);
        float distance;
        Vector3D_Normalize(&want, &want, &distance);
        *ptx = *pty = 0.0f;
        if (!(distance > 1.0e-4f))
            return 0.0f;
        const TQ3Vector3D facing = Facing(ship.rot);
        const float cosine = std::clamp(Vector3D_Dot(&facing, &want), -1.0f, 1.0f);
        const float angle = std::acos(cosine);
        TQ3Vector3D across = {want.x - facing.x * cosine, want.y - facing.y * cosine, want.z - facing.z * cosine};
        float acrossLength;
        Vector3D_Normalize(&across, &across, &acrossLength);
        if (!(acrossLength > 1.0e-6f)) {
            if (cosine > 0.0f)
                return 0.0f;
            across = {0.0f, 1.0f, 0.0f}; // straight behind: any way round
        }
        // How the facing moves per unit of each demand, found by trying each.
        const float probe = 1.0e-3f;
        TQ3Vector3D column[2];
        for (int k = 0; k < 2; ++k) {
            TQ3Quaternion rot = ship.rot;
            Turn(&rot, k == 0 ? 1.0f : 0.0f, k == 0 ? 0.0f : 1.0f, probe, m_limits);
            const TQ3Vector3D moved = Facing(rot);
            column[k] = {(moved.x - facing.x) / probe, (moved.y - facing.y) / probe, (moved.z - facing.z) / probe};
        }
        // Least squares for the facing's wanted change per second.
        const float wanted = angle / kTurnSeconds;
        const TQ3Vector3D goal = {across.x * wanted, across.y * wanted, across.z * wanted};
        const float a = Vector3D_Dot(&column[0], &column[0]), b = Vector3D_Dot(&column[0], &column[1]);
        const float c = Vector3D_Dot(&column[1], &column[1]);
        const float r0 = Vector3D_Dot(&column[0], &goal), r1 = Vector3D_Dot(&column[1], &goal);
        const float det = a * c - b * b;
        if (!(std::fabs(det) > 1.0e-9f))
            return angle;
        *ptx = (c * r0 - b * r1) / det;
        *pty = (a * r1 - b * r0) / det;
        m_range.Apply(ptx, pty);
        return angle;
    }

    // How good a choice is: a steady demand for a moment (or none, following
    // the line throughout), then the line, at the throttle given.
    // With fAlign the throttle waits at zero until the ship heads along its line.
    float Judge(const SimShip& start, int iGate, int iPoint, const Choice& choice) const
    {
        const bool fSteady = choice.fSteady;
        const float tx = choice.tx, ty = choice.ty;
        SimShip ship = start;
        int gate = iGate;
        int point = iPoint;
        float nearest = kFlightMargin;
        // Until the next choice the steps are the world's own, since a coarse
        // step can turn clear of a rock that a frame's step still meets.
        const float frame = (float)ReplayDriver::StepSeconds(ParPilot::kStepUs);
        float t = 0.0f;
        for (int step = 0; t < kHorizonSeconds; ++step) {
            const float dt = step < kDecisionTicks ? frame : kSimStep;
            float dx = tx, dy = ty;
            float offAim = 0.0f;
            if (!fSteady || t >= kSteadyTurnSeconds)
                offAim = FollowLine(ship, gate, point, &dx, &dy);
            const float throttle = choice.fAlign && offAim > kAlignedAngle ? 0.0f : choice.throttle;
            const TQ3Vector3D from = ship.pos;
            SimStep(&ship, dx, dy, throttle, dt, m_limits);
            t += dt;
            if (!m_field.IsSegmentClear(from, ship.pos, 0.0f)) {
                // A refused step stops the ship dead: what it costs is the
                // way lost winning the speed back.
                // Slow, a bump costs next to nothing, and inching on by bumps
                // beats standing still.
                const float lost = ship.speed * ship.speed / (2.0f * m_limits.maxAccel);
                return Progress(ship, gate, point) - kRefusalCost * ship.speed - lost - Crowding(nearest) -
                       Stall(start, ship);
            }
            nearest = std::min(nearest, m_field.Clearance(ship.pos, kFlightMargin));
            while (gate < Universe::kWaypointCount &&
                   PointSegmentDistanceSquared(m_aptGate[gate], from, ship.pos) <= kGateReach * kGateReach)
                ++gate;
            if (gate >= Universe::kWaypointCount)
                return kFinishScore - t * 100.0f; // finishes: sooner is better
            point = m_route.NearestPoint(ship.pos, point);
        }
        return Progress(ship, gate, point) - Crowding(nearest) - Stall(start, ship);
    }

private:
    // Flying within the margin is allowed but costs, the more the nearer.
    // Going nowhere costs: the clock runs on.
    static float Stall(const SimShip& start, const SimShip& end)
    {
        return DistSquared(start.pos, end.pos) < kStallDistance * kStallDistance ? kStallCost : 0.0f;
    }

    float Crowding(float nearest) const
    {
        return m_fPushing ? 0.0f : kCrowdingCost * (1.0f - std::max(0.0f, nearest) / kFlightMargin);
    }

public:
    // Pushing on: the room kept from the rocks costs nothing, and standing
    // still is no choice (a ship that keeps its room by waiting waits forever).
    void SetPushing(bool fPushing) { m_fPushing = fPushing; }
    bool IsPushing() const { return m_fPushing; }

private:
    float Progress(const SimShip& ship, int gate, int point) const
    {
        if (gate >= Universe::kWaypointCount)
            return kFinishScore;
        const int gatePoint = m_route.aiGatePoint[size_t(gate)];
        const float gateArc = m_route.aArc[size_t(gatePoint)];
        float score;
        if (point >= gatePoint) // by the gate but not through it
            score = gateArc - std::sqrt(DistSquared(ship.pos, m_aptGate[gate]));
        else
            score = m_route.aArc[size_t(point)] -
                    kOffLineCost * std::sqrt(DistSquared(ship.pos, m_route.apt[size_t(point)]));
        const size_t ahead = std::min(m_route.apt.size() - 1, size_t(point) + 2);
        TQ3Vector3D along;
        Vector3D_Subtract(&m_route.apt[ahead], &m_route.apt[size_t(point)], &along);
        float length;
        Vector3D_Normalize(&along, &along, &length);
        if (length > 0.0f) {
            const TQ3Vector3D facing = Facing(ship.rot);
            score -= kHeadingCost * std::acos(std::clamp(Vector3D_Dot(&facing, &along), -1.0f, 1.0f));
        }
        return score;
    }

    const PilotField& m_field;
    const PilotRoute& m_route;
    const TQ3Vector3D* m_aptGate;
    ShipLimits m_limits;
    PointerRange m_range;
    bool m_fPushing = false;
};

// The candidate steady turns: eight ways round, two strengths.
std::vector<Choice> SteadyTurns()
{
    const PointerRange range;
    std::vector<Choice> aturn;
    for (int k = 0; k < 8; ++k) {
        const float angle = (float)k * kPiFloat / 4.0f;
        const float c = std::cos(angle), s = std::sin(angle);
        const float edge = std::max(std::fabs(c), std::fabs(s));
        for (float strength : {0.45f, 1.0f}) {
            Choice choice;
            choice.fSteady = true;
            choice.tx = strength * range.limit * c / edge;
            choice.ty = strength * range.limit * s / edge;
            range.Apply(&choice.tx, &choice.ty);
            aturn.push_back(choice);
        }
    }
    return aturn;
}

ShipLimits LimitsOf(const Camera& ship)
{
    return {ship.m_maxVelocity, ship.m_minVelocity, ship.m_maxAccel, ship.m_maxRotation, ship.m_radius};
}

// What the pilot does from one tick to the next: it watches its progress
// along the line (planning again where it gains nothing, backing off a rock
// it is pinned against) and chooses the demand it hands the world.
class Pilot {
public:
    explicit Pilot(const Universe& universe)
        : m_field(universe),
          m_flight(m_field, m_route, m_aptCourse + 1, LimitsOf(*universe.GetCamera())),
          m_aturn(SteadyTurns())
    {
        m_aptCourse[0] = universe.GetCamera()->m_pos;
        for (int i = 0; i < Universe::kWaypointCount; ++i)
            m_aptCourse[i + 1] = universe.GetWaypointPos(i);
        PlanPilotRoute(m_field, m_aptCourse, Universe::kWaypointCount + 1, &m_route);
    }

    // The inputs for this tick, for the ship as it is now with gate gates
    // touched and the throttle at current.
    ReplayTick Decide(uint64_t tick, const SimShip& now, int gate, float current)
    {
        m_point = m_route.NearestPoint(now.pos, m_point);
        WatchProgress(tick, now, gate);
        m_flight.SetPushing(tick < m_tickPushUntil);
        if (m_fEscaping) {
            ChooseEscape(tick, now, current);
        } else if (tick % kDecisionTicks == 0 || m_fRefused || m_fDecide) {
            m_fDecide = false;
            ChooseBest(now, gate, current);
        }
        ReplayTick inputs;
        inputs.dtUs = ParPilot::kStepUs;
        inputs.turnX = m_chosen.tx;
        inputs.turnY = m_chosen.ty;
        inputs.throttle = m_chosen.throttle;
        if (!m_chosen.fSteady && !m_chosen.fEscape) {
            const float offAim = m_flight.FollowLine(now, gate, m_point, &inputs.turnX, &inputs.turnY);
            if (m_chosen.fAlign && offAim > kAlignedAngle)
                inputs.throttle = current;
        }
        return inputs;
    }

    // A refused step closes the throttle; the next choice starts from there.
    void AfterStep(bool fRefused)
    {
        m_fRefused = fRefused;
        if (fRefused)
            m_chosen.throttle = 0.0f;
    }

private:
    void WatchProgress(uint64_t tick, const SimShip& now, int gate)
    {
        if (m_fEscaping) {
            // Off the rock (or given up on it): plan again from here.
            if (m_field.Clearance(now.pos, kEscapeRoom) >= kEscapeRoom || tick - m_tickEscape > kEscapeTicks) {
                m_fEscaping = false;
                m_fDecide = true;
                ReplanFrom(tick, now.pos, gate);
            } else if (m_fRefused) {
                m_fEscaping = m_field.WayOut(now.pos, m_aptCourse[gate + 1], kTouching, &m_escapeWay);
            }
        } else if (m_route.aArc[size_t(m_point)] > m_arcBest + kStuckProgress) {
            m_arcBest = m_route.aArc[size_t(m_point)];
            m_tickBest = tick;
        } else if (tick - m_tickBest > kStuckTicks) {
            // Pinned against a rock, the line may lead on into it: back off
            // first along a way that surely leaves it.
            m_fEscaping =
                now.speed < kAlignSpeed && m_field.WayOut(now.pos, m_aptCourse[gate + 1], kTouching, &m_escapeWay);
            if (m_fEscaping) {
                m_tickEscape = tick;
            } else {
                // Stuck in the open (or no way off found): press on for a while.
                if (now.speed < kAlignSpeed)
                    m_tickPushUntil = tick + kStuckTicks;
                ReplanFrom(tick, now.pos, gate);
            }
        }
    }

    // A new line starts the count of progress along it afresh.
    void ReplanFrom(uint64_t tick, const TQ3Vector3D& p, int gate)
    {
        ReplanToGate(m_field, p, gate, &m_route);
        m_point = 0;
        m_arcBest = 0.0f;
        m_tickBest = tick;
    }

    // Backing off: turn where it stands until it heads the way out, then
    // creep off at the lowest throttle.
    void ChooseEscape(uint64_t tick, const SimShip& now, float current)
    {
        const TQ3Vector3D aim = {now.pos.x + m_escapeWay.x * 2.0f, now.pos.y + m_escapeWay.y * 2.0f,
                                 now.pos.z + m_escapeWay.z * 2.0f};
        m_chosen = Choice();
        m_chosen.fEscape = true;
        const float offAim = m_flight.SteerTo(now, aim, &m_chosen.tx, &m_chosen.ty);
        const float creep = GameThrottleStep(0.0f, true);
        if (offAim > kEscapeAligned)
            m_chosen.throttle = tick % kDecisionTicks == 0 ? GameThrottleStep(current, false) : current;
        else
            m_chosen.throttle = current < creep && tick % kDecisionTicks == 0 ? creep : current;
    }

    // Keeps the best of the choices, or the one it has when none scores at all.
    void ChooseBest(const SimShip& now, int gate, float current)
    {
        float followScore = 0.0f;
        const float athrottle[3] = {current, GameThrottleStep(current, true), GameThrottleStep(current, false)};
        float best = -kFinishScore;
        const auto consider = [&](const Choice& choice) {
            const float score = m_flight.Judge(now, gate, m_point, choice);
            if (score > best) {
                best = score;
                m_chosen = choice;
            }
            return score;
        };
        for (int level = 0; level < 3; ++level) {
            if ((level > 0 && athrottle[level] == current) || (m_flight.IsPushing() && athrottle[level] == 0.0f))
                continue;
            Choice follow;
            follow.throttle = athrottle[level];
            const float score = consider(follow);
            if (level == 0)
                followScore = score;
            // Steady turns are tried at the present throttle, and at the
            // others only when following the line alone runs into rock.
            if (level > 0 && score > followScore)
                continue;
            if (level == 1 && now.speed < kAlignSpeed) {
                Choice align = follow;
                align.fAlign = true;
                consider(align);
            }
            for (Choice turn : m_aturn) {
                turn.throttle = athrottle[level];
                consider(turn);
            }
        }
    }

    // The ship's start and the gates, in order.
    TQ3Vector3D m_aptCourse[Universe::kWaypointCount + 1];
    const PilotField m_field;
    PilotRoute m_route;
    Flight m_flight;
    const std::vector<Choice> m_aturn;
    // The furthest the ship has come along its line, and when; a flight that
    // gains nothing for a while plans again from where it is.
    float m_arcBest = 0.0f;
    uint64_t m_tickBest = 0;
    int m_point = 0;
    Choice m_chosen;
    bool m_fRefused = false;
    bool m_fEscaping = false;
    bool m_fDecide = false;
    TQ3Vector3D m_escapeWay = {0.0f, 0.0f, 0.0f};
    uint64_t m_tickEscape = 0;
    uint64_t m_tickPushUntil = 0;
};

// The flight's outcome as the world ended it, and the recording's result.
void RecordOutcome(const Universe& universe, ReplayRecorder* precorder, ParFlight* pflight)
{
    const TQ3Vector3D& pos = universe.GetCamera()->m_pos;
    pflight->fFinished = universe.IsRaceFinished();
    pflight->ms = RaceMilliseconds(pflight->fFinished ? universe.GetGateTime(Universe::kWaypointCount - 1)
                                                      : universe.GetTimeElapsed());
    for (int i = 0; i < kRaceGateCount; ++i)
        pflight->asplitMs[i] = RaceMilliseconds(universe.GetGateTime(i));
    if (pflight->fFinished)
        pflight->ghost.Append(GhostPoint{pflight->ms, pos.x, pos.y, pos.z});
    ReplayResult& result = precorder->Recording().result;
    result.ms = pflight->ms;
    result.gates = universe.CountGatesTouched();
    result.x = pos.x;
    result.y = pos.y;
    result.z = pos.z;
    pflight->replay = precorder->Recording();
}

} // namespace

ParPilot::ParPilot(Universe* puniverse, uint32_t seed)
    : m_puniverse(puniverse),
      m_seed(seed)
{}

void ParPilot::Fly(ParFlight* pflight, double limitSeconds)
{
    Universe& universe = *m_puniverse;
    const Camera& ship = *universe.GetCamera();
    // The pilot's demands are meant as given.
    universe.SetMouseInvert(false);
    ReplayRecorder recorder;
    recorder.Begin(m_seed, FieldSettingsFromStore(), false);
    Pilot pilot(universe);
    const double dt = ReplayDriver::StepSeconds(kStepUs);
    pflight->ghost = GhostPath();
    pflight->fStopped = false;
    for (uint64_t tick = 0; !universe.IsRaceFinished() && universe.GetTimeElapsed() < limitSeconds; ++tick) {
        // Ctrl+C or SIGTERM ends the flight at once, as it would any command.
        if (QuitSignalReceived() != 0) {
            pflight->fStopped = true;
            break;
        }
        const SimShip now = {ship.m_pos, ship.m_rotation, ship.m_speed};
        const ReplayTick inputs = pilot.Decide(tick, now, universe.CountGatesTouched(), ship.GetTargetVPct());
        recorder.Tick(inputs.dtUs, inputs.turnX, inputs.turnY, inputs.throttle, false);
        ReplayDriver::ApplyInputs(m_puniverse, inputs);
        universe.Tick(dt);
        pilot.AfterStep(universe.WasStepRefused());
        if (!universe.IsRaceFinished()) {
            const TQ3Vector3D& pos = ship.m_pos;
            pflight->ghost.Sample(RaceMilliseconds(universe.GetTimeElapsed()), pos.x, pos.y, pos.z);
        }
    }
    RecordOutcome(universe, &recorder, pflight);
}

void FlyParRace(uint32_t seed, ParFlight* pflight)
{
    // Built as a race or a replay builds it, so the recording replays.
    Universe universe(seed);
    ParPilot pilot(&universe, seed);
    pilot.Fly(pflight);
}
