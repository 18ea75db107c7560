/*
 * Draws the sea as a waving icosphere that casts no shadows.
 */
#include "game/world/SeaSurface.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"

namespace tavrill {

void SeaSurface::Awake() {
    // Made anew for each sea, so a colour change stays with this one. GetMaterial returns null
    // until this has run.
    _material = std::make_shared<Material>(Color);
    _material->SetMotion(SurfaceMotion::Waves);
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Icosphere(Radius, Subdivisions));
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(_material);
    renderer->SetCastsShadows(false);
}

}  // namespace tavrill
