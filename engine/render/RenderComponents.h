#pragma once

namespace tavrill {

// Registers the camera and the sun with ComponentRegistry: Camera
// ("fieldOfView", "backgroundColor", "nearClip", "farClip") and
// DirectionalLight ("color", "intensity", the ambient and rim colours).
void RegisterRenderComponents();

}  // namespace tavrill
