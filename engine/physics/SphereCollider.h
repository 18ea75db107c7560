/*
 * Describes a sphere by one unscaled radius; Shape() builds a fresh description from it on
 * request.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace tavrill {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        // Comes after the store, so that Shape() already gives the new radius.
        ShapeChanged();
    }
    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Sphere;
        shape.radius = _radius;
        return shape;
    }

private:
    float _radius = 0.5f;
};

}  // namespace tavrill
