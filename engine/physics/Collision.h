#pragma once
#include <glm/vec3.hpp>

namespace tavrill {

class Collider;
class GameObject;
class Rigidbody;

// What a component learns in OnCollisionEnter: who it touched and how. The
// normal points from the other collider toward the receiver; the relative
// velocity is the receiver's velocity minus the other's, taken as they met.
struct Collision {
    Collider* Other = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    glm::vec3 RelativeVelocity{0.0f};

    GameObject* OtherObject() const;
    Rigidbody* OtherRigidbody() const;
};

}  // namespace tavrill
