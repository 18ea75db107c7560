/*
 * Holds a box's full extents and hands them out as a collider shape; a size change is stored first
 * and then announced through ShapeChanged.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace tavrill {

class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }  // full extents
    void SetSize(const glm::vec3& size) {
        _size = size;
        ShapeChanged();
    }
    ColliderShape Shape() const override {
        ColliderShape shape;
        shape.kind = ColliderShape::Kind::Box;
        shape.size = _size;
        return shape;
    }

private:
    glm::vec3 _size{1.0f};
};

}  // namespace tavrill
