/*
 * Converts between canvas units, screen pixels and world space for a canvas. In screen space the
 * conversions rest on ScaleFactor and on a y axis flipped against the screen height; in world
 * space the object's transform and the UI camera take over. A canvas is registered with the
 * UiSystem while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {
namespace {
std::uint64_t g_nextCanvasIndex = 0;
}

void Canvas::Awake() {
    _creationIndex = ++g_nextCanvasIndex;
    if (!Rect()) GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { UiSystem::Current().Register(this); }
void Canvas::OnDisable() {
    // Looked up rather than demanded, so a canvas disabled after the UiSystem has gone just skips
    // this.
    if (auto* system = Engine::Current().FindService<UiSystem>()) system->Unregister(this);
}

RectTransform* Canvas::Rect() const { return GetComponent<RectTransform>(); }

float Canvas::ScaleFactor() const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    const glm::vec2 screen = UiSystem::Current().ScreenSize();
    // A size of zero or less has no usable logarithm or ratio, so the scale falls back to 1.
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    // A 2160 x 1920 screen against 1080 x 1920 gives logs of 1 and 0; a match of 0.5 blends them
    // to 0.5, a scale of about 1.41 before the interface scale.
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    return std::exp2(Math::LerpUnclamped(logWidth, logHeight, Math::Clamp01(_matchWidthOrHeight))) *
           UiSystem::Current().InterfaceScale();
}

glm::vec2 Canvas::Size() const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return Rect() ? Rect()->SizeDelta() : glm::vec2(0.0f);
    return UiSystem::Current().ScreenSize() / ScaleFactor();
}

glm::vec2 Canvas::RootPivot() const {
    return _renderMode == CanvasRenderMode::WorldSpace && Rect() ? Rect()->Pivot() : glm::vec2(0.0f);
}

glm::vec3 Canvas::CanvasToWorld(const glm::vec2& p) const {
    if (_renderMode == CanvasRenderMode::WorldSpace) return GetTransform().TransformPoint(glm::vec3(p, 0.0f));
    return {p.x * ScaleFactor(), UiSystem::Current().ScreenSize().y - p.y * ScaleFactor(), 0.0f};
}

glm::vec3 Canvas::CanvasToScreen(const glm::vec2& p) const { return Projection().ToScreen(p); }

CanvasProjection Canvas::Projection() const {
    CanvasProjection projection;
    projection.world = _renderMode == CanvasRenderMode::WorldSpace;
    if (projection.world) {
        projection.toWorld = GetTransform().LocalToWorldMatrix();
        projection.camera = UiSystem::Current().Camera();
    } else {
        projection.scale = ScaleFactor();
        projection.screenHeight = UiSystem::Current().ScreenSize().y;
    }
    return projection;
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& screen) const {
    const float scale = ScaleFactor();
    // Undoes the screen-space mapping: at scale 2 on a screen 1920 high, pixel y 1720 is canvas y
    // 100.
    return {screen.x / scale, (UiSystem::Current().ScreenSize().y - screen.y) / scale};
}

}  // namespace tavrill
