#include "engine/render/DirectionalLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace tavrill {

glm::vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }

void DirectionalLight::OnEnable() { Renderer::Current().Register(this); }
void DirectionalLight::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
