#pragma once
#include "engine/core/Component.h"

namespace tavrill {

// A soft dark disc on the ground under its object, drawn when the renderer's
// shadows are set to blobs (the cheap setting). The disc lies in the object's
// XZ plane at its origin, so it follows the object's feet on a curved planet.
class BlobShadow : public Component {
public:
    float Radius() const { return _radius; }  // object units, scaled with the object
    void SetRadius(float radius) { _radius = radius; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Renderer;
    float _radius = 0.5f;
    std::size_t _blobSlot = static_cast<std::size_t>(-1);
};

}  // namespace tavrill
