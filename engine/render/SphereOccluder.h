#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// A solid sphere around its object (the planet) that hides from the camera
// whatever lies wholly behind it; the renderer skips those objects. Give a
// radius the drawn surface never dips below: a faceted sphere's faces sit a
// little inside its corners. The first enabled occluder counts.
class SphereOccluder : public Component {
public:
    SphereOccluder() = default;
    explicit SphereOccluder(float radius) : _radius(radius) {}

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void OnEnable() override;
    void OnDisable() override;

private:
    float _radius = 1.0f;
};

}  // namespace tavrill
