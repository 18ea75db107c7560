/*
 * Switches the marker's mesh off on waking; without any renderer nothing happens.
 */
#include "game/world/SpawnPosition.h"

#include "engine/render/MeshRenderer.h"

namespace tavrill {

void SpawnPosition::Awake() {
    if (!Renderer) Renderer = GetComponent<MeshRenderer>();
    if (Renderer) Renderer->SetEnabled(false);
}

}  // namespace tavrill
