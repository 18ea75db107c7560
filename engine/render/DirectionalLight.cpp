/*
 * Works out which way a light shines, from its world pose or relative to the camera, and registers
 * it with the renderer while enabled.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace tavrill {

glm::vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

glm::vec3 DirectionalLight::DirectionFor(const glm::quat& cameraRotation) const {
    if (!_followsCamera) return Direction();
    // Any parent's rotation is left out here.
    return cameraRotation * (GetTransform().LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

void DirectionalLight::OnEnable() { Renderer::Current().Register(this); }
void DirectionalLight::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
