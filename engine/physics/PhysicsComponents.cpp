#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tavrill {

namespace {
template <class C>
TypeRegistration<C> RegisterCollider(const char* name) {
    return ComponentRegistry::Register<C>(name)
        .Property(
            "isTrigger", [](const C& c) { return c.IsTrigger(); }, [](C& c, bool v) { c.SetTrigger(v); })
        .Property(
            "center", [](const C& c) { return c.Center(); }, [](C& c, const glm::vec3& v) { c.SetCenter(v); });
}
}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::Mass, &Rigidbody::SetMass)
        .AtLeast(0.0f)
        .Property("drag", &Rigidbody::Drag, &Rigidbody::SetDrag)
        .AtLeast(0.0f)
        .Property("angularDrag", &Rigidbody::AngularDrag, &Rigidbody::SetAngularDrag)
        .AtLeast(0.0f)
        .Property("friction", &Rigidbody::Friction, &Rigidbody::SetFriction)
        .AtLeast(0.0f)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
        .Property("interpolate", &Rigidbody::Interpolate, &Rigidbody::SetInterpolate)
        .Property("continuous", &Rigidbody::Continuous, &Rigidbody::SetContinuous)
        .Property(
            "freezeRotation", [](const Rigidbody& b) { return (b.Constraints() & kFreezeRotation) == kFreezeRotation; },
            [](Rigidbody& b, bool v) { b.SetFreezeRotation(v); });
    RegisterCollider<SphereCollider>("SphereCollider")
        .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius)
        .AtLeast(0.0f);
    RegisterCollider<CapsuleCollider>("CapsuleCollider")
        .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
        .AtLeast(0.0f)
        .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
        .AtLeast(0.0f)
        .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection)
        .Range(0.0f, 2.0f);  // the axis: x, y or z
    RegisterCollider<BoxCollider>("BoxCollider")
        .Property("size", &BoxCollider::Size, &BoxCollider::SetSize)
        .AtLeast(0.0f);
}

}  // namespace tavrill
