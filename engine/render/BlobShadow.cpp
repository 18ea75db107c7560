/*
 * Signs the component up with the current renderer on enable and off on disable.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/Renderer.h"

namespace tavrill {

void BlobShadow::OnEnable() { Renderer::Current().Register(this); }
void BlobShadow::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
