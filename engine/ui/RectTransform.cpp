/*
 * Works out where interface elements sit by walking up the object tree. Each rect is laid out
 * inside its nearest ancestor rect by LayoutIn, and the matrices are chained until the root canvas
 * supplies its own size and pivot. Corner, bounds and positioning calls build on that chain and
 * leave the last step, canvas to screen or world, to the Canvas. Sizes and matrices are recomputed
 * on each call from the current anchors and transforms, so setters need no fixed order, but deep
 * trees cost a walk per query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace tavrill {
namespace {

// The canvas this element is the root rect of, if any.
const Canvas* RootCanvasOf(const RectTransform& rect) {
    // A Canvas component on the object is not enough: a canvas nested under another one returns
    // null here, so its rect is laid out like an ordinary element.
    const Canvas* canvas = rect.GetComponent<Canvas>();
    return canvas && canvas == rect.RootCanvas() ? canvas : nullptr;
}

// A root rect takes its pivot from the canvas and its stored pivot is ignored. Code that places
// children must use this rather than Pivot(), or they shift when the two differ.
glm::vec2 EffectivePivot(const RectTransform& rect) {
    const Canvas* canvas = RootCanvasOf(rect);
    return canvas ? canvas->RootPivot() : rect.Pivot();
}

}  // namespace

// With the default fields the new element is 100 by 100 units, centred in its parent rect.
RectTransform* CreateUiElement(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::ParentRect() const {
    // Objects without a RectTransform are stepped over, so their own position, rotation and scale
    // have no effect on the layout.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* rect = t->GetGameObject()->GetComponent<RectTransform>()) return rect;
    return nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // The walk starts at this object and does not stop at the first canvas, so the topmost one
    // wins.
    for (Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* canvas = t->GetGameObject()->GetComponent<Canvas>()) root = canvas;
    return root;
}

RectTransform::Layout RectTransform::LayoutIn(const glm::vec2& parentSize, const glm::vec2& parentPivot,
                                              bool withVisualScale) const {
    // The parent's space has its origin at the parent's pivot, so this is its bottom-left corner.
    // For a 200 by 100 parent with pivot (0.5, 0.5) it is (-100, -50).
    const glm::vec2 parentMin = -parentPivot * parentSize;
    const glm::vec2 anchorLow = parentMin + _anchorMin * parentSize;
    const glm::vec2 anchorHigh = parentMin + _anchorMax * parentSize;
    Layout layout;
    // With anchors (0,0) to (1,1) in that 200 by 100 parent, a sizeDelta of (-20, -10) gives 180
    // by 90. When both anchors are equal the span is zero and sizeDelta is the whole size.
    layout.size = anchorHigh - anchorLow + _sizeDelta;
    const glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LocalScale() * (withVisualScale ? _visualScale : 1.0f);
    // Scale applies first, then rotation, then the move. The element's origin is its pivot, so
    // both turn and grow about the pivot, and the last column of the matrix is the pivot's place
    // in the parent.
    layout.toParent = glm::translate(glm::mat4(1.0f), glm::vec3(pivotAt, 0.0f)) * glm::mat4_cast(t.LocalRotation()) *
                      glm::scale(glm::mat4(1.0f), scale);
    return layout;
}

RectTransform::LayoutInputs RectTransform::Inputs() const {
    const Transform& t = GetTransform();
    // The values fill LayoutInputs by position, and several share a type, so the order must match
    // the fields. Anything new that LayoutIn reads has to be added here too, or a cache comparing
    // inputs would keep an outdated layout.
    return {_anchorMin,   _anchorMax,        _pivot,        _anchoredPosition, _sizeDelta,
            _visualScale, t.LocalRotation(), t.LocalScale()};
}

// These three report changes to the tree. The anchor, pivot and size setters do not report; such
// changes show up by comparing Inputs().
void RectTransform::OnEnable() { UiSystem::NoteStructureChange(*this); }
void RectTransform::OnDisable() { UiSystem::NoteStructureChange(*this); }
void RectTransform::OnTransformParentChanged() { UiSystem::NoteStructureChange(*this); }

glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = RootCanvasOf(*this)) return canvas->Size();
    const RectTransform* parent = ParentRect();
    // With no parent rect there is no span for the anchors to cover, so sizeDelta alone is the
    // size.
    if (!parent) return _sizeDelta;
    return LayoutIn(parent->Size(), EffectivePivot(*parent), false).size;
}

// Adding the difference leaves the anchor span out of the sum: at span 200 and sizeDelta -20 the
// size is 180, and asking for 150 makes sizeDelta -50.
void RectTransform::SetSize(const glm::vec2& size) { _sizeDelta += size - Size(); }

glm::vec3 RectTransform::LocalScale() const { return GetTransform().LocalScale(); }
void RectTransform::SetLocalScale(const glm::vec3& scale) { GetTransform().SetLocalScale(scale); }

float RectTransform::RotationDegrees() const {
    // Reads the angle from where the x axis ends up, so the result lies between -180 and 180: a
    // rotation set to 270 reads back as -90.
    const glm::vec3 right = GetTransform().LocalRotation() * glm::vec3(1, 0, 0);
    return std::atan2(right.y, right.x) * Math::kRad2Deg;
}
void RectTransform::SetRotationDegrees(float degrees) {
    GetTransform().SetLocalRotation(Math::AngleAxis(degrees, glm::vec3(0, 0, 1)));
}

UiRect RectTransform::Rect() const {
    const glm::vec2 size = Size();
    return {-EffectivePivot(*this) * size, size};
}

glm::mat4 RectTransform::ToCanvasMatrix(bool withVisualScale) const {
    if (RootCanvasOf(*this)) return glm::mat4(1.0f);
    const RectTransform* parent = ParentRect();
    // A parent of zero size cancels the anchors, which leaves the anchored position, rotation and
    // scale.
    if (!parent) return LayoutIn(glm::vec2(0.0f), glm::vec2(0.5f), withVisualScale).toParent;
    return parent->ToCanvasMatrix(withVisualScale) *
           LayoutIn(parent->Size(), EffectivePivot(*parent), withVisualScale).toParent;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const UiRect rect = Rect();
    const glm::vec2 local[4] = {rect.min, {rect.min.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.min.y}};
    const glm::mat4 toCanvas = ToCanvasMatrix();
    const Canvas* canvas = RootCanvas();
    std::array<glm::vec3, 4> corners;
    for (int i = 0; i < 4; ++i) {
        // Dropping z flattens an element that is rotated out of the canvas plane onto it.
        const glm::vec2 p = glm::vec2(toCanvas * glm::vec4(local[i], 0.0f, 1.0f));
        corners[i] = canvas ? canvas->CanvasToWorld(p) : glm::vec3(p, 0.0f);
    }
    return corners;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    const UiRect rect = Rect();
    const glm::vec2 local[4] = {rect.min, {rect.min.x, rect.Max().y}, rect.Max(), {rect.Max().x, rect.min.y}};
    const glm::mat4 toCanvas = ToCanvasMatrix();
    const Canvas* canvas = RootCanvas();
    std::array<glm::vec2, 4> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p = glm::vec2(toCanvas * glm::vec4(local[i], 0.0f, 1.0f));
        corners[i] = canvas ? glm::vec2(canvas->CanvasToScreen(p)) : p;
    }
    return corners;
}

RectTransform::ScreenBounds RectTransform::ScreenRect() const {
    const auto corners = ScreenCorners();
    // Starting from a real corner keeps the point (0, 0) from being pulled into the bounds.
    ScreenBounds bounds{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        bounds.min = glm::min(bounds.min, c);
        bounds.max = glm::max(bounds.max, c);
    }
    return bounds;
}

void RectTransform::SetScreenPosition(const glm::vec2& screenPixels) {
    const Canvas* canvas = RootCanvas();
    const RectTransform* parent = ParentRect();
    if (!canvas || !parent || canvas->RenderMode() == CanvasRenderMode::WorldSpace) return;
    const glm::vec2 target = canvas->ScreenToCanvas(screenPixels);
    // Most elements moved this way sit right under the canvas's own rect: its
    // space is the canvas's, so nothing needs working out or inverting.
    if (parent->GetComponent<Canvas>() == canvas) {
        // Column 3 is where the pivot is now. The anchored position is added to it unscaled, so
        // the remaining distance can be added directly.
        const glm::vec2 current(LayoutIn(canvas->Size(), canvas->RootPivot(), false).toParent[3]);
        _anchoredPosition += target - current;
        return;
    }
    // ToCanvasMatrix(), with the parent's matrix worked out once for both uses.
    const glm::mat4 parentToCanvas = parent->ToCanvasMatrix();
    const glm::mat4 toCanvas = RootCanvasOf(*this)
                                   ? glm::mat4(1.0f)
                                   : parentToCanvas * LayoutIn(parent->Size(), EffectivePivot(*parent), false).toParent;
    const glm::vec2 current = glm::vec2(toCanvas[3]);
    // Move in the parent's space, so a rotated or scaled parent is honoured.
    const glm::mat4 fromCanvas = glm::inverse(parentToCanvas);
    // Subtracting two converted points cancels the parent's offset and keeps its rotation and
    // scale: under a parent scaled by 2, a move of 10 canvas units changes the anchored position
    // by 5.
    const glm::vec2 delta =
        glm::vec2(fromCanvas * glm::vec4(target, 0.0f, 1.0f)) - glm::vec2(fromCanvas * glm::vec4(current, 0.0f, 1.0f));
    _anchoredPosition += delta;
}

}  // namespace tavrill
