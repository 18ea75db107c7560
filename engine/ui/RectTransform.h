#pragma once
#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"

namespace tavrill {

class Canvas;

// An axis-aligned rectangle in an element's own space: the pivot is the origin,
// x points right and y points up (canvas units).
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
};

// Where an interface element sits inside its parent's rectangle. Anchors are
// fractions of the parent rect ((0,0) bottom-left, (1,1) top-right); the pivot
// is a fraction of this rect; the anchored position moves the pivot away from
// the anchor reference point; sizeDelta is the size beyond the anchor span.
// Rotation and scale come from the object's Transform (local values); its
// local position is not used.
class RectTransform : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const glm::vec2& v) { _anchorMin = v; }
    void SetAnchorMax(const glm::vec2& v) { _anchorMax = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        _anchorMin = min;
        _anchorMax = max;
    }
    void SetPivot(const glm::vec2& v) { _pivot = v; }
    void SetAnchoredPosition(const glm::vec2& v) { _anchoredPosition = v; }
    void SetSizeDelta(const glm::vec2& v) { _sizeDelta = v; }

    // Actual size in canvas units (anchor span plus sizeDelta).
    glm::vec2 Size() const;
    // Keeps the anchors and changes sizeDelta so the rect gets this size.
    void SetSize(const glm::vec2& size);
    glm::vec3 LocalScale() const;
    void SetLocalScale(const glm::vec3& scale);
    float RotationDegrees() const;  // about the screen normal, counter-clockwise
    void SetRotationDegrees(float degrees);

    // Drawing-only extra scale about the pivot (a pressed button shrinks);
    // hit testing ignores it so a press near the edge still ends on the button.
    float VisualScale() const { return _visualScale; }
    void SetVisualScale(float scale) { _visualScale = scale; }

    UiRect Rect() const;  // in this element's space
    // Corners bottom-left, top-left, top-right, bottom-right of the rect. In
    // screen pixels (top-left origin, y down) for screen-space canvases; for
    // world-space canvases ScreenCorners projects through the UI camera.
    std::array<glm::vec2, 4> ScreenCorners() const;
    // In the world for world-space canvases; screen pixels with z = 0 otherwise.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Axis-aligned bounds of the screen corners: min is the top-left corner.
    struct ScreenBounds {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
    };
    ScreenBounds ScreenRect() const;
    // Moves the pivot onto a screen point (screen-space canvases only).
    void SetScreenPosition(const glm::vec2& screenPixels);

    // The rect and the matrix from this element's space to its parent
    // element's space, for a parent of the given size and pivot.
    struct Layout {
        glm::vec2 size{0.0f};
        glm::mat4 toParent{1.0f};
    };
    Layout LayoutIn(const glm::vec2& parentSize, const glm::vec2& parentPivot, bool withVisualScale) const;
    // Everything LayoutIn reads of this element: a cache that kept the same
    // inputs keeps its layout.
    struct LayoutInputs {
        glm::vec2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
        float visualScale = 1.0f;
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs Inputs() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

    // Nearest ancestor element (not this one); null at a canvas root.
    RectTransform* ParentRect() const;
    Canvas* RootCanvas() const;
    // This element's space to its root canvas's space.
    glm::mat4 ToCanvasMatrix(bool withVisualScale = false) const;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    float _visualScale = 1.0f;
};

// A new object with a RectTransform, under parent (an element or a canvas).
RectTransform* CreateUiElement(std::string name, Transform* parent);

}  // namespace tavrill
