#pragma once
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavService.h"

namespace tavrill {

// Walks its object along navigation paths: asks for a path to Destination,
// follows it with limited speed and acceleration, slows before the end, and
// stands upright on the ground it walks (up = the node's normal, forward =
// the way it goes). With CanMove off it only computes the movement
// (MovementUpdate) and leaves applying it (FinalizeMovement) to its owner.
class NavAgent : public Component {
public:
    float MaxSpeed = 4.0f;            // m/s
    float MaxAcceleration = 20.0f;    // m/s², speeding up and braking
    float EndReachedDistance = 0.2f;  // metres of path left that count as arrived
    float SlowdownDistance = 1.0f;    // metres of path left where slowing down starts; 0: none
    bool CanMove = true;              // moves its own transform every Update
    bool CanRotate = true;            // turns its own transform while moving itself
    bool SplitAtPortals = true;       // keep every path point on the ground, for curved arenas
    std::uint32_t GraphMask = kAllNavGraphs;

    NavAgent() = default;
    NavAgent(const NavAgent& other);  // a copy takes the settings, not the path

    void SetDestination(const glm::vec3& destination) { _destination = destination; }
    const glm::vec3& Destination() const { return _destination; }
    // Queues a search from here to Destination; its path replaces the current
    // one on a later frame. A newer search makes an older one's result void.
    void SearchPath();
    void ClearPath();

    bool HasPath() const { return !_points.empty(); }
    bool PathPending() const { return _pending != 0; }
    bool PathIsPartial() const { return _partial; }
    bool ReachedEndOfPath() const { return _reachedEnd; }
    float RemainingDistance() const;  // along the path; infinity without one
    float Speed() const { return _speed; }
    glm::vec3 Velocity() const { return _velocity; }

    // The next position and rotation after deltaTime, moving nothing.
    void MovementUpdate(float deltaTime, glm::vec3& nextPosition, glm::quat& nextRotation);
    // Applies a position and rotation (normally MovementUpdate's) and advances along the path.
    void FinalizeMovement(const glm::vec3& position, const glm::quat& rotation);

    // The current position and the path points still ahead, into a reused
    // buffer. stale: a newer search is pending or the destination moved since.
    void GetRemainingPath(std::vector<glm::vec3>& buffer, bool& stale) const;

    void Update() override;
    void OnDestroy() override;

private:
    void TakePath(const NavPath& path);
    float RemainingFrom(const glm::vec3& position, std::size_t index) const;
    glm::vec3 SurfaceUp(const glm::vec3& position, const glm::vec3& fallback) const;
    void CancelPending();

    glm::vec3 _destination{0.0f};
    glm::vec3 _pathDestination{0.0f};  // destination of the search the path came from
    std::vector<glm::vec3> _points;
    std::vector<float> _lengthAfter;  // path length from point i to the end
    std::size_t _next = 0;            // index of the point walked towards
    int _graph = -1;
    NavRequestId _pending = 0;
    std::uint64_t _searchSerial = 0;  // only the result of the latest search is taken
    bool _partial = false;
    bool _reachedEnd = false;
    float _speed = 0.0f;
    glm::vec3 _velocity{0.0f};
    // Worked out by MovementUpdate, taken by FinalizeMovement.
    std::size_t _plannedNext = 0;
    float _plannedSpeed = 0.0f;
    glm::vec3 _plannedVelocity{0.0f};
};

}  // namespace tavrill
