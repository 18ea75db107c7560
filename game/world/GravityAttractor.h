#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace tavrill {

class GameObject;
class Rigidbody;

// The planet's pull: every moving body is drawn toward the planet centre and
// stood upright on the surface each physics step. Negative strengths pull inward.
class GravityAttractor : public Component {
public:
    static inline ObjectRef<GravityAttractor> Instance;

    ObjectRef<GameObject> World;       // the node at the planet centre; this object when unset
    float Gravity = -9.8f;             // the hero
    float MobGravity = -15.0f;         // enemies
    float ProjectileGravity = -10.0f;  // projectiles thrown along a direction
    float DirectGravity = -500.0f;     // direct attacks

    void Awake() override;

    void Attract(Rigidbody& body) const;
    void AttractMob(Rigidbody& body) const;
    void AttractFromDirection(Rigidbody& body, const glm::vec3& direction) const;
    void AttrackDirect(Rigidbody& body) const;

    glm::vec3 Centre() const;
    // The outward radial direction at a point.
    glm::vec3 Up(const glm::vec3& position) const;

private:
    void PullAndAlign(Rigidbody& body, float strength) const;
    void Align(Rigidbody& body) const;
};

}  // namespace tavrill
