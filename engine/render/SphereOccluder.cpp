/*
 * Keeps the sphere on the renderer's occluder list while the component is enabled; its radius may
 * change meanwhile but must stay above zero.
 */
#include "engine/render/SphereOccluder.h"

#include <cassert>

#include "engine/render/Renderer.h"

namespace tavrill {

void SphereOccluder::SetRadius(float radius) {
    assert(radius > 0.0f && "SphereOccluder: the radius must be positive; disable the component to stop occluding");
    _radius = radius;
}

void SphereOccluder::OnEnable() { Renderer::Current().Register(this); }
void SphereOccluder::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
