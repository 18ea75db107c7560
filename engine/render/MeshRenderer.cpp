/*
 * Combines a renderer's colour with that of its optional material, and registers it with the
 * current Renderer only while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace tavrill {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material, const glm::vec4& color)
    : _mesh(std::move(mesh)), _material(std::move(material)), _color(color) {}

// The copy shares mesh and material, but _renderSlot keeps its default of -1, as the source's slot
// belongs to the source alone.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      _facesCamera(other._facesCamera),
      _mesh(other._mesh),
      _material(other._material),
      _color(other._color),
      _castsShadows(other._castsShadows) {}

glm::vec4 MeshRenderer::FinalColor() const { return _material ? _color * _material->GetColor() : _color; }

bool MeshRenderer::Transparent() const { return (_material && _material->Transparent()) || _color.a < 0.999f; }

void MeshRenderer::OnEnable() { Renderer::Current().Register(this); }
void MeshRenderer::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
