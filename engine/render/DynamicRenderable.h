#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"

namespace tavrill {

// Geometry rebuilt every frame around the camera (particles, trails): drawn
// unlit and blended, sorted with the other transparent objects by SortPoint.
class DynamicRenderable {
public:
    virtual ~DynamicRenderable() = default;
    // Appends world-space triangles, three vertices each.
    virtual void AppendTriangles(const CameraState& camera, std::vector<MeshVertex>& out) const = 0;
    virtual glm::vec3 SortPoint() const = 0;

private:
    friend class Renderer;
    std::size_t _dynamicSlot = static_cast<std::size_t>(-1);
};

}  // namespace tavrill
