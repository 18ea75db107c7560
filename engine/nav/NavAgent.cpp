/*
 * Follows a path in two halves. SearchPath queues a request whose callback hands the result to
 * TakePath, which stores the points and the length left after each. MovementUpdate then plans a
 * step from the present transform and FinalizeMovement makes the planned index, speed and velocity
 * current, so planning must come first; Update does both when CanMove is on. _next reaches
 * _points.size() once the last point is passed, while the path itself stays until a new result or
 * ClearPath.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

// The destination is copied but no request id, so a copy must search for itself and does not
// cancel the original's request.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      MaxSpeed(other.MaxSpeed),
      MaxAcceleration(other.MaxAcceleration),
      EndReachedDistance(other.EndReachedDistance),
      SlowdownDistance(other.SlowdownDistance),
      CanMove(other.CanMove),
      CanRotate(other.CanRotate),
      SplitAtPortals(other.SplitAtPortals),
      GraphMask(other.GraphMask),
      _destination(other._destination) {}

void NavAgent::SearchPath() {
    NavService& nav = Engine::Current().Service<NavService>();
    CancelPending();
    NavQuery query;
    query.Start = GetTransform().Position();
    query.Goal = _destination;
    query.GraphMask = GraphMask;
    query.SplitAtPortals = SplitAtPortals;
    // By the time the answer comes, the agent may be gone, have searched again or have a new
    // destination: hence the checked reference, the serial and the copied destination.
    ObjectRef<NavAgent> self(this);
    const std::uint64_t serial = ++_searchSerial;
    const glm::vec3 destination = _destination;
    // The callback zeroes _pending, so it must not run before this assignment.
    _pending = nav.QueuePath(query, [self, serial, destination](const NavPath& path) {
        NavAgent* agent = self.Get();
        if (!agent || agent->_searchSerial != serial) return;
        agent->_pending = 0;
        agent->_pathDestination = destination;
        agent->TakePath(path);
    });
}

void NavAgent::CancelPending() {
    if (_pending == 0) return;
    if (auto* nav = Engine::Current().FindService<NavService>()) nav->CancelPath(_pending);
    _pending = 0;
}

void NavAgent::ClearPath() {
    CancelPending();
    // Voids an answer that still arrives after the cancel.
    ++_searchSerial;
    _points.clear();
    _lengthAfter.clear();
    _next = _plannedNext = 0;
    _graph = -1;
    _partial = false;
    _reachedEnd = false;
}

void NavAgent::TakePath(const NavPath& path) {
    if (!path.Found() || path.Points.empty()) {
        ClearPath();
        return;
    }
    _points = path.Points;
    _graph = path.Graph;
    _partial = path.IsPartial();
    _lengthAfter.assign(_points.size(), 0.0f);
    // Summed from the end: legs of 3 and 4 metres give 7, 4, 0.
    for (std::size_t i = _points.size() - 1; i-- > 0;)
        _lengthAfter[i] = _lengthAfter[i + 1] + glm::distance(_points[i], _points[i + 1]);
    // The first point is where the agent stood when the search was queued.
    _next = _plannedNext = std::min<std::size_t>(1, _points.size() - 1);
    _reachedEnd = RemainingDistance() <= EndReachedDistance;
}

float NavAgent::RemainingFrom(const glm::vec3& position, std::size_t index) const {
    // Past the last point nothing remains, so the agent counts as arrived.
    if (index >= _points.size()) return 0.0f;
    return glm::distance(position, _points[index]) + _lengthAfter[index];
}

float NavAgent::RemainingDistance() const {
    if (!HasPath()) return std::numeric_limits<float>::infinity();
    return RemainingFrom(GetTransform().Position(), _next);
}

glm::vec3 NavAgent::SurfaceUp(const glm::vec3& position, const glm::vec3& fallback) const {
    auto* nav = Engine::Current().FindService<NavService>();
    const NavGraph* graph = nav ? nav->Graph(_graph) : nullptr;
    glm::vec3 point;
    int node = graph ? graph->ClosestNode(position, point) : -1;
    return node >= 0 ? graph->Node(node).Normal : fallback;
}

void NavAgent::MovementUpdate(float deltaTime, glm::vec3& nextPosition, glm::quat& nextRotation) {
    const Transform& transform = GetTransform();
    const glm::vec3 position = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const float dt = std::max(deltaTime, 0.0f);
    nextPosition = position;
    nextRotation = rotation;
    _plannedNext = _next;
    _plannedVelocity = glm::vec3(0.0f);
    if (!HasPath()) {
        _plannedSpeed = 0.0f;
        return;
    }

    // Slow down linearly inside the slow-down distance, and never go faster
    // than lets the agent brake to a stop at the end.
    const float remaining = RemainingFrom(position, _next);
    float target = MaxSpeed;
    if (SlowdownDistance > 0.0f && remaining < SlowdownDistance) target *= remaining / SlowdownDistance;
    // From v² = 2as: 0.1 m left at 20 m/s² allows 2 m/s. With the default settings the linear rule
    // is stricter there, at 0.4 m/s.
    if (MaxAcceleration > 0.0f) target = std::min(target, std::sqrt(2.0f * MaxAcceleration * remaining));
    _plannedSpeed = MaxAcceleration > 0.0f ? Math::MoveTowards(_speed, target, MaxAcceleration * dt) : target;

    float step = _plannedSpeed * dt;
    glm::vec3 direction(0.0f);
    std::size_t next = _next;
    // One frame may pass several points: a step of 0.5 with the next point 0.2 away goes on for
    // 0.3 along the following leg, so no travel is lost at bends.
    while (next < _points.size()) {
        glm::vec3 toPoint = _points[next] - nextPosition;
        float length = glm::length(toPoint);
        // A point underfoot gives no direction, so the previous one stands.
        if (length > 1e-6f) direction = toPoint / length;
        if (length > step) {
            nextPosition += direction * step;
            break;
        }
        nextPosition = _points[next++];
        step -= length;
    }
    _plannedNext = next;
    // Taken from the distance actually covered, so it drops below the planned speed when a bend is
    // cut or the path ends within the step.
    if (dt > 0.0f) _plannedVelocity = (nextPosition - position) / dt;

    const glm::vec3 up = SurfaceUp(nextPosition, rotation * glm::vec3(0, 1, 0));
    glm::vec3 forward = Math::ProjectOnPlane(direction, up);
    // Without a heading along the ground, as when the path is used up, the agent keeps facing the
    // way it did.
    if (glm::length(forward) < 1e-4f) forward = Math::ProjectOnPlane(rotation * glm::vec3(0, 0, 1), up);
    nextRotation = Math::LookRotation(forward, up);
}

// _speed changes only here, so planning twice without applying does not accelerate twice. Arrival
// is judged from the position passed in, which may differ from the planned one.
void NavAgent::FinalizeMovement(const glm::vec3& position, const glm::quat& rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
    _next = std::min(_plannedNext, _points.size());
    _speed = _plannedSpeed;
    _velocity = _plannedVelocity;
    _reachedEnd = HasPath() && RemainingFrom(position, _next) <= EndReachedDistance;
}

void NavAgent::GetRemainingPath(std::vector<glm::vec3>& buffer, bool& stale) const {
    buffer.clear();
    // Set before the early return, so it holds even when the buffer stays empty.
    stale = PathPending() || _pathDestination != _destination;
    if (!HasPath()) return;
    buffer.push_back(GetTransform().Position());
    for (std::size_t i = _next; i < _points.size(); ++i) buffer.push_back(_points[i]);
}

void NavAgent::Update() {
    if (!CanMove) return;
    glm::vec3 position;
    glm::quat rotation;
    MovementUpdate(Time::DeltaTime(), position, rotation);
    FinalizeMovement(position, CanRotate ? rotation : GetTransform().Rotation());
}

void NavAgent::OnDestroy() { CancelPending(); }

}  // namespace tavrill
