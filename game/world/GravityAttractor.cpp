#include "game/world/GravityAttractor.h"

#include "engine/physics/Physics.h"
#include "game/flow/Util.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Rigidbody.h"

namespace tavrill {

void GravityAttractor::Awake() {
    if (!Instance) Instance = this;
    // The planet's ground sphere and the lands' probe surfaces are all on the
    // land layer and never move: letting them meet would only cost time.
    Physics::IgnoreLayerCollision(Layers::Land, Layers::Land);
}

glm::vec3 GravityAttractor::Centre() const {
    return World ? World->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 GravityAttractor::Up(const glm::vec3& position) const {
    glm::vec3 d = position - Centre();
    float length = glm::length(d);
    return length > 1e-6f ? d / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void GravityAttractor::Attract(Rigidbody& body) const { PullAndAlign(body, Gravity); }

void GravityAttractor::AttractMob(Rigidbody& body) const { PullAndAlign(body, MobGravity); }

void GravityAttractor::AttractFromDirection(Rigidbody& body, const glm::vec3& direction) const {
    body.AddForce(direction * ProjectileGravity, ForceMode::Acceleration);
    Align(body);
}

void GravityAttractor::AttrackDirect(Rigidbody& body) const {
    body.AddForce(Up(body.GetTransform().Position()) * DirectGravity, ForceMode::Acceleration);
}

void GravityAttractor::PullAndAlign(Rigidbody& body, float strength) const {
    glm::vec3 d = Up(body.GetTransform().Position());
    body.AddForce(d * strength * body.Mass(), ForceMode::Force);
    Align(body);
}

void GravityAttractor::Align(Rigidbody& body) const {
    Transform& t = body.GetTransform();
    glm::vec3 d = Up(t.Position());
    glm::quat current = t.Rotation();
    glm::quat target = Math::FromToRotation(t.Up(), d) * current;
    // At the usual 0.02 s step the factor is 1: the body stands upright at once.
    t.SetRotation(Math::SlerpUnclamped(current, target, Time::FixedDeltaTime() * 50.0f));
}

}  // namespace tavrill
