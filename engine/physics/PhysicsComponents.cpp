/*
 * Describes the physics components to the ComponentRegistry, pairing each property name with a
 * getter and a setter and, for many, a limit. RegisterCollider declares what the collider types
 * share and returns the registration, so each type can chain its own properties. The excluded
 * layers are converted between a bit mask and a list of layer numbers on the way in and out.
 */
#include "engine/physics/PhysicsComponents.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace tavrill {

namespace {
// Data names the layers one by one; the collider keeps one bit per layer.
std::vector<int> LayersOf(std::uint32_t bits) {
    // Layers are tested from 0 up, so the list comes out ascending: bits 37 (binary 100101) give
    // 0, 2, 5, and no bits give an empty list.
    std::vector<int> layers;
    for (int layer = 0; layer < LayerMatrix::kLayerCount; ++layer)
        if (bits & Physics::LayerBit(layer)) layers.push_back(layer);
    return layers;
}

std::uint32_t BitsOf(const std::vector<int>& layers) {
    // Order and repeats make no difference: 5, 0, 2, 2 gives 37 again. Each layer must be 0 to 31,
    // as LayerBit shifts a 32-bit one by it.
    std::uint32_t bits = 0;
    for (int layer : layers) bits |= Physics::LayerBit(layer);
    return bits;
}

template <class C>
TypeRegistration<C> RegisterCollider(const char* name) {
    // Writes go through the public setters, so changing a property of a collider the world already
    // holds also updates its registration there.
    return ComponentRegistry::Register<C>(name)
        .Property(
            "isTrigger", [](const C& c) { return c.IsTrigger(); }, [](C& c, bool v) { c.SetTrigger(v); })
        .Property(
            "center", [](const C& c) { return c.Center(); }, [](C& c, const glm::vec3& v) { c.SetCenter(v); })
        .Property(
            "excludeLayers", [](const C& c) { return LayersOf(c.ExcludeLayers()); },
            [](C& c, const std::vector<int>& layers) { c.SetExcludeLayers(BitsOf(layers)); })
        .Range(0.0f, LayerMatrix::kLayerCount - 1);
}
}  // namespace

void RegisterPhysicsComponents() {
    // freezeRotation reads as true only when all bits of kFreezeRotation are set; a body with just
    // some of them reads as false.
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
    // direction is an int property, and its range matches the three values of
    // CapsuleCollider::Axis.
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
