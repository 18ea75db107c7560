/*
 * Holds a capsule's radius, height and axis; each setter stores its value as given and calls
 * ShapeChanged, so a collider held by the physics world is marked dirty there, and Shape copies
 * the three fields into a ColliderShape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace tavrill {

class CapsuleCollider : public Collider {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    float Radius() const { return _radius; }
    float Height() const { return _height; }  // end to end, caps included
    int Direction() const { return _direction; }
    void SetRadius(float radius) {
        _radius = radius;
        ShapeChanged();
    }
    void SetHeight(float height) {
        _height = height;
        ShapeChanged();
    }
    void SetDirection(int axis) {
        _direction = axis;
        ShapeChanged();
    }
    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Capsule;
        shape.radius = _radius;
        shape.height = _height;
        // Axis uses the same numbers as ColliderShape::direction, so the int needs no conversion.
        shape.direction = _direction;
        return shape;
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = Y;
};

}  // namespace tavrill
