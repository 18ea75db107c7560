/*
 * Keeps the mesh a graphic draws and calls PopulateMesh again only when the look, rect, scale or
 * generation differs. Setters that change the look take a new version from one shared counter, so
 * a cache can notice it by comparing one number. Enabling, disabling and reparenting report a
 * structure change instead.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {

Graphic::Graphic() = default;

// A copy draws the same but is a new graphic to every cache.
Graphic::Graphic(const Graphic& other)
    : Component(other), _color(other._color), _tint(other._tint), _raycastTarget(other._raycastTarget) {}

std::uint64_t Graphic::NextVersion() {
    // The first version handed out is 1, which leaves 0 free for CanvasDrawCache to mean not yet
    // projected.
    static std::uint64_t last = 0;
    return ++last;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

void Graphic::SetColor(const glm::vec4& color) {
    if (color == _color) return;
    _color = color;
    MarkMeshStale();
}

void Graphic::SetAlpha(float alpha) {
    if (alpha == _color.a) return;
    _color.a = alpha;
    MarkMeshStale();
}

void Graphic::SetTint(const glm::vec4& tint) {
    if (tint == _tint) return;
    _tint = tint;
    _version = NextVersion();  // drawn with the tint; the mesh itself stands
}

void Graphic::MarkMeshStale() {
    _cache.valid = false;
    _version = NextVersion();
}

const UiMesh& Graphic::MeshFor(const UiRect& rect, float pixelsPerUnit, std::uint32_t generation, bool& rebuilt) {
    rebuilt = !_cache.valid || _cache.rect.min != rect.min || _cache.rect.size != rect.size ||
              _cache.pixelsPerUnit != pixelsPerUnit || _cache.generation != generation;
    // The reference points into the cache, so a later rebuild changes the mesh a caller still
    // holds.
    if (!rebuilt) return _cache.mesh;
    _cache.mesh.Clear();
    PopulateMesh(_cache.mesh, rect, pixelsPerUnit);
    _cache.valid = true;
    _cache.rect = rect;
    _cache.pixelsPerUnit = pixelsPerUnit;
    _cache.generation = generation;
    return _cache.mesh;
}

void Graphic::OnEnable() { UiSystem::NoteStructureChange(*this); }
void Graphic::OnDisable() { UiSystem::NoteStructureChange(*this); }
void Graphic::OnTransformParentChanged() { UiSystem::NoteStructureChange(*this); }

}  // namespace tavrill
